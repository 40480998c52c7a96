/*
 * Holds a clip's audio as one flat block of floats, with the values for all channels of a frame
 * counted together. Its size is fixed at construction, and both copy methods check the range
 * first, so a rejected call changes nothing. Offsets count sample frames, while span sizes count
 * single values.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : m_name(std::move(name))
    , m_samples(samples)
    , m_channels(channels)
    , m_frequency(frequency)
{
    if (samples <= 0)
        throw std::invalid_argument(
            "An audio clip needs at least one sample frame, not " + std::to_string(samples));
    if (channels <= 0)
        throw std::invalid_argument(
            "An audio clip needs at least one channel, not " + std::to_string(channels));
    if (frequency <= 0)
        throw std::invalid_argument(
            "An audio clip needs a positive frequency, not " + std::to_string(frequency));
    // Starts as silence. 100 frames of 2 channels give 200 values; widening before multiplying
    // keeps large clips from overflowing int.
    m_data.assign(static_cast<std::size_t>(samples) * static_cast<std::size_t>(channels), 0.0f);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int samples, int channels, int frequency)
{
    return std::make_shared<AudioClip>(std::move(name), samples, channels, frequency);
}

void AudioClip::CheckRange(std::size_t values, int offsetSamples) const
{
    if (offsetSamples < 0)
        throw std::out_of_range("Audio clip offset " + std::to_string(offsetSamples) + " is negative");
    const std::size_t first = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(m_channels);
    // Compares with the space left instead of adding, which could wrap around. With 200 values in
    // 2 channels, frame 90 starts at value 180, so 20 values fit and 21 throw. An empty span right
    // at the end is accepted.
    if (first > m_data.size() || values > m_data.size() - first)
        throw std::out_of_range("Audio clip '" + m_name + "' holds " + std::to_string(m_data.size())
            + " values; " + std::to_string(values) + " from sample frame " + std::to_string(offsetSamples)
            + " run past its end");
}

void AudioClip::GetData(std::span<float> data, int offsetSamples) const
{
    CheckRange(data.size(), offsetSamples);
    // Widened before the multiplication, so a large offset does not overflow int.
    const auto first = m_data.begin() + static_cast<std::ptrdiff_t>(offsetSamples) * m_channels;
    std::copy_n(first, data.size(), data.begin());
}

void AudioClip::SetData(std::span<const float> data, int offsetSamples)
{
    CheckRange(data.size(), offsetSamples);
    const auto first = m_data.begin() + static_cast<std::ptrdiff_t>(offsetSamples) * m_channels;
    // Overwrites only the span's length; values outside it keep their content.
    std::copy(data.begin(), data.end(), first);
}

} // namespace platform
