/*
 * Parses a WAV header and then converts stretches of the samples to mono floats. ReadHeader runs
 * once from the constructor, walks the chunks until it reaches the sample data and notes where
 * that starts and how many frames it holds. ReadMono relies on those values and seeks afresh on
 * each call, so stretches can be read in any order. Both move the position of the one stream, so
 * calls must not overlap. Failures end in Fail, which puts the origin before the message.
 */
#include "platform/audio/WavStreamReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatExtensible = 0xFFFE;
constexpr int bytesPerSample = 2;
constexpr double int16Scale = 32768.0;

// Built from single bytes, so the result depends neither on the machine's byte order nor on
// alignment.
std::uint32_t Le32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t Le16(const unsigned char* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

} // namespace

WavStreamReader::WavStreamReader(std::unique_ptr<std::istream> in, std::string origin)
    : m_in(std::move(in))
    , m_origin(std::move(origin))
{
    if (!m_in || !*m_in)
        Fail("cannot be read");
    ReadHeader();
}

void WavStreamReader::Fail(const std::string& what) const
{
    throw std::runtime_error(m_origin + ": " + what);
}

void WavStreamReader::ReadHeader()
{
    std::array<unsigned char, 12> riff {};
    if (!m_in->read(reinterpret_cast<char*>(riff.data()), riff.size()))
        Fail("too short to be a WAV file");
    // Bytes 4 to 7 hold the RIFF size, which is not used; the chunks themselves are followed
    // instead.
    if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
        Fail("not a WAV file (no RIFF/WAVE header)");

    bool haveFormat = false;
    int blockAlign = 0;
    while (true) {
        std::array<unsigned char, 8> chunk {};
        if (!m_in->read(reinterpret_cast<char*>(chunk.data()), chunk.size()))
            Fail(haveFormat ? "has no \"data\" chunk" : "has no \"fmt \" chunk");
        const std::uint32_t size = Le32(chunk.data() + 4);

        if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
            if (size < 16)
                Fail("has a \"fmt \" chunk of " + std::to_string(size) + " bytes; 16 at least are needed");
            std::vector<unsigned char> fmt(size);
            if (!m_in->read(reinterpret_cast<char*>(fmt.data()), static_cast<std::streamsize>(size)))
                Fail("ends inside its \"fmt \" chunk");
            std::uint16_t tag = Le16(fmt.data());
            // Bytes 24 and 25 are read, hence a size of at least 26. A shorter chunk keeps the
            // extensible tag and is refused as not PCM.
            if (tag == formatExtensible && size >= 26)
                tag = Le16(fmt.data() + 24); // the sub-format's first two bytes
            const int channels = Le16(fmt.data() + 2);
            const auto rate = Le32(fmt.data() + 4);
            blockAlign = Le16(fmt.data() + 12);
            const int bits = Le16(fmt.data() + 14);
            if (tag != formatPcm)
                Fail("is not PCM (format " + std::to_string(tag) + "); only 16-bit PCM is read");
            if (bits != 16)
                Fail("has " + std::to_string(bits) + "-bit samples; only 16-bit PCM is read");
            if (channels != 1 && channels != 2)
                Fail("has " + std::to_string(channels) + " channels; mono or stereo is read");
            if (rate < static_cast<std::uint32_t>(minRate) || rate > static_cast<std::uint32_t>(maxRate))
                Fail("has a sample rate of " + std::to_string(rate) + " Hz; 8000 to 192000 Hz is read");
            // ReadMono steps by channels * 2 bytes, so mono must give 2 here and stereo 4. The
            // check also keeps the divisor of the frame count above 0.
            if (blockAlign != channels * bytesPerSample)
                Fail("has a block align of " + std::to_string(blockAlign) + " for " + std::to_string(channels)
                    + " 16-bit channels");
            m_format.channels = channels;
            m_format.sampleRate = static_cast<int>(rate);
            haveFormat = true;
            // Chunks start at even offsets, so an odd size is followed by one pad byte.
            if (size % 2 == 1)
                m_in->ignore(1);
            continue;
        }

        if (std::memcmp(chunk.data(), "data", 4) == 0) {
            if (!haveFormat)
                Fail("has its \"data\" chunk before the \"fmt \" chunk");
            // The stream stands just after the chunk's header here, at the first sample.
            m_format.dataOffset = static_cast<std::int64_t>(m_in->tellg());
            m_in->seekg(0, std::ios::end);
            const std::int64_t remaining = static_cast<std::int64_t>(m_in->tellg()) - m_format.dataOffset;
            // Writers that stream leave the size at 0 or at its maximum; the
            // bytes that are really there are what can be played.
            std::int64_t bytes = size;
            if (bytes == 0 || bytes > remaining)
                bytes = remaining;
            // Counts whole frames only: 10 bytes of stereo hold 2 frames, and the last 2 bytes are
            // left out.
            m_format.frames = bytes / blockAlign;
            m_in->clear();
            return;
        }

        // Passes over other chunks along with their pad byte: a size of 5 moves on by 6.
        m_in->seekg(static_cast<std::streamoff>(size + size % 2), std::ios::cur);
        if (!*m_in)
            Fail("ends inside a chunk");
    }
}

std::size_t WavStreamReader::ReadMono(std::int64_t firstFrame, std::span<float> out)
{
    // Starting past the end is no failure: nothing is written to the output and the caller gets 0.
    if (firstFrame < 0 || firstFrame >= m_format.frames || out.empty())
        return 0;
    // With 100 frames in the file, 10 wanted from frame 95 on give 5.
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(out.size()), m_format.frames - firstFrame));
    const int channels = m_format.channels;
    std::vector<unsigned char> bytes(count * static_cast<std::size_t>(channels) * bytesPerSample);

    // Error bits left by an earlier failed read would make the seek fail.
    m_in->clear();
    m_in->seekg(m_format.dataOffset + firstFrame * channels * bytesPerSample);
    if (!m_in->read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        Fail("could not be read at frame " + std::to_string(firstFrame));

    const unsigned char* sample = bytes.data();
    for (std::size_t frame = 0; frame < count; ++frame) {
        double sum = 0;
        for (int channel = 0; channel < channels; ++channel, sample += bytesPerSample)
            sum += static_cast<std::int16_t>(Le16(sample));
        // Full scale is 32768, so -32768 becomes -1 and 32767 just under 1. Stereo samples 16384
        // and 0 average to 8192, which gives 0.25.
        out[frame] = static_cast<float>(sum / channels / int16Scale);
    }
    return count;
}

} // namespace platform
