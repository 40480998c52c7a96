/*
 * Plays a PcmSource against the clock and records what is heard from the moment a recording
 * begins. Collect turns the elapsed time into a target frame, tells the source which seconds are
 * wanted and has Produce resample blocks up to that target. Frames that have not arrived hold the
 * recording back until the lag passes its limit; silence then fills the excess. Frame numbers
 * count from the making of the microphone, at the recording's frequency.
 */
#include "platform/audio/PlaybackMicrophone.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

PlaybackMicrophone::PlaybackMicrophone(std::string deviceName, std::unique_ptr<PcmSource> source,
    double startSeconds, std::shared_ptr<engine::Clock> clock, PlaybackConfig config)
    : m_deviceName(std::move(deviceName))
    , m_source(std::move(source))
    , m_startSeconds(startSeconds)
    , m_clock(std::move(clock))
    , m_config(config)
{
    if (!m_source || !m_clock)
        throw std::invalid_argument("A playback microphone needs a source and a clock");
    if (!std::isfinite(startSeconds) || startSeconds < 0)
        throw std::invalid_argument("A playback microphone starts at 0 s or later");
    m_origin = m_clock->Now();
    // Asked for already now, so a source that has to fetch gets a head start on the first
    // recording.
    m_source->Want(m_startSeconds, m_startSeconds);
}

PlaybackMicrophone::~PlaybackMicrophone()
{
    EndAnyRecording();
}

std::optional<double> PlaybackMicrophone::playingPosition()
{
    const double position = m_startSeconds + ElapsedSeconds();
    const auto frames = m_source->frameCount();
    const int rate = m_source->sampleRate();
    // While the rate is still unknown the end cannot be placed in seconds, so the position is not
    // capped.
    if (frames && rate > 0)
        return std::min(position, static_cast<double>(*frames) / rate);
    return position;
}

std::int64_t PlaybackMicrophone::PlayedFrames() const
{
    // Derived from the whole elapsed time instead of summed up step by step, so rounding does not
    // build up: 0.5 s at 16000 Hz is frame 8000.
    return static_cast<std::int64_t>(std::floor(ElapsedSeconds() * m_frequency));
}

void PlaybackMicrophone::BeginCapture(const CaptureFormat& format)
{
    // PlayedFrames multiplies by m_frequency, so it is set first.
    m_frequency = format.frequency;
    m_nextFrame = PlayedFrames();
    m_starving = false;
    const double playing = m_startSeconds + ElapsedSeconds();
    m_source->Want(playing, playing);
}

void PlaybackMicrophone::Collect()
{
    const std::int64_t target = PlayedFrames();
    m_source->Want(SecondsOf(m_nextFrame), m_startSeconds + ElapsedSeconds());
    const auto maxLagFrames = static_cast<std::int64_t>(m_config.maxLagSeconds * m_frequency);

    while (m_nextFrame < target && wantsFrames()) {
        const int count
            = static_cast<int>(std::min<std::int64_t>(target - m_nextFrame, m_config.blockFrames));
        if (Produce(m_nextFrame, count)) {
            m_nextFrame += count;
            m_starving = false;
            continue;
        }
        if (target - m_nextFrame <= maxLagFrames)
            return; // a reply on its way; the frames are recorded when it lands
        // Warns once per gap; the next block that arrives clears the flag.
        if (!m_starving)
            engine::LogWarning("Playback microphone '" + m_deviceName + "': the sound at "
                + std::to_string(SecondsOf(m_nextFrame)) + " s has not arrived; recording silence instead");
        m_starving = true;
        // Leaves exactly the allowed lag open: with a limit of 32000 frames, next frame 0 and
        // target 40000, 8000 frames become silence and the rest can still arrive.
        const std::int64_t silent = target - maxLagFrames - m_nextFrame;
        WriteSilence(silent);
        m_nextFrame += silent;
    }
}

bool PlaybackMicrophone::Produce(std::int64_t first, int count)
{
    const int rate = m_source->sampleRate();
    if (rate <= 0)
        return false;
    // Source frame (fractional) that played frame j lands on; j * rate is
    // exact in a double, so equal rates map frame to frame without drift.
    const double startFrame = m_startSeconds * rate;
    auto sourcePosition
        = [&](std::int64_t j) { return startFrame + static_cast<double>(j) * rate / m_frequency; };
    const auto sourceFirst = static_cast<std::int64_t>(std::floor(sourcePosition(first)));
    // One frame further, as interpolation needs the right-hand neighbour of the last position.
    const auto sourceLast = static_cast<std::int64_t>(std::floor(sourcePosition(first + count - 1))) + 1;

    m_sourceScratch.resize(static_cast<std::size_t>(sourceLast - sourceFirst + 1));
    // Nothing has been written yet, so Collect can ask for the same block again later.
    if (!m_source->Read(sourceFirst, m_sourceScratch))
        return false;

    m_outputScratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // With a source at 8000 Hz, a recording at 16000 Hz and start 0, frame 3 lies at 1.5 and
        // becomes the mean of source frames 1 and 2.
        const double position = sourcePosition(first + i);
        const double whole = std::floor(position);
        const auto index = static_cast<std::size_t>(static_cast<std::int64_t>(whole) - sourceFirst);
        const double fraction = position - whole;
        const double a = m_sourceScratch[index];
        const double b = m_sourceScratch[index + 1];
        m_outputScratch[static_cast<std::size_t>(i)] = static_cast<float>(a + (b - a) * fraction);
    }
    Write(m_outputScratch);
    return true;
}

void PlaybackMicrophone::WriteSilence(std::int64_t count)
{
    // One block of zeros at most, written repeatedly, so a long gap needs no large buffer.
    m_outputScratch.assign(
        static_cast<std::size_t>(std::min<std::int64_t>(count, m_config.blockFrames)), 0.0f);
    while (count > 0) {
        const auto part = std::min<std::int64_t>(count, static_cast<std::int64_t>(m_outputScratch.size()));
        Write(std::span<const float>(m_outputScratch).first(static_cast<std::size_t>(part)));
        count -= part;
    }
}

} // namespace platform
