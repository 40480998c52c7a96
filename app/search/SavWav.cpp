/*
 * Writes an audio clip as a 16-bit PCM WAV file. Save reads all samples into memory, creates a
 * partial file with an empty header, appends the converted samples, and then goes back to fill in
 * the header from the final length. Only a finished file is renamed to its target name. A failure
 * at any step removes the partial file and is thrown again with the target's name, and the
 * callback runs only after success.
 */
#include "app/search/SavWav.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace quorin::Audio {

namespace {

constexpr std::string_view wavExtension = ".wav";
constexpr std::string_view partialSuffix = ".part"; // the name while the file is being written
constexpr float int16Scale = 32767.0f; // not 32768: 1.0 and -1.0 map to +-32767
constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t bitsPerSample = 16;
constexpr std::uint32_t formatChunkSize = 16;

// WAV numbers are little-endian, so the low byte goes first whatever the byte order of the
// machine: 0x1234 is stored as 34 12.
void PutLe16(std::uint8_t* out, std::uint16_t value)
{
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutLe32(std::uint8_t* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Ignores case, so "Take.WAV" counts as complete and WavFileName does not add a second ending.
bool EndsWithWav(const std::string& name)
{
    if (name.size() < wavExtension.size())
        return false;
    std::string ending = name.substr(name.size() - wavExtension.size());
    std::transform(
        ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    return ending == wavExtension;
}

// Relies on errno being set to 0 before the step that is checked; otherwise an older, unrelated
// error could be named.
std::string LastSystemError()
{
    return errno != 0 ? std::strerror(errno) : "the stream reported an error";
}

void Check(const std::ios& stream, const std::string& step)
{
    if (!stream)
        throw std::runtime_error(step + ": " + LastSystemError());
}

std::int16_t ToInt16(float value)
{
    // NaN passes through std::clamp unchanged, and converting it to an integer is undefined, so it
    // becomes silence. Other values are cut towards zero: 0.5 gives 16383.
    if (std::isnan(value))
        return 0;
    // Clamped first: a louder sample would not fit in 16 bits and wrap
    // round to the opposite sign.
    return static_cast<std::int16_t>(std::clamp(value, -1.0f, 1.0f) * int16Scale);
}

} // namespace

std::filesystem::path SavWav::WavFileName(std::string filename)
{
    if (!EndsWithWav(filename))
        filename += wavExtension;
    return filename;
}

SavWav::ClipData SavWav::ReadClipData(const platform::AudioClip& clip)
{
    ClipData data { clip.samples(), clip.channels(), {}, clip.frequency() };
    // samples() counts frames, so the buffer needs that many values for each channel.
    data.samplesData.resize(
        static_cast<std::size_t>(clip.samples()) * static_cast<std::size_t>(clip.channels()));
    clip.GetData(data.samplesData, 0);
    return data;
}

std::ofstream SavWav::CreateEmpty(const std::filesystem::path& filepath)
{
    errno = 0;
    std::ofstream file(filepath, std::ios::binary | std::ios::trunc);
    Check(file, "cannot create " + filepath.string());
    // Holds the header's place, so the samples land behind it and WriteHeader can overwrite it
    // once the length is known.
    const std::array<char, HEADER_SIZE> zeros {};
    file.write(zeros.data(), zeros.size());
    Check(file, "cannot write to " + filepath.string());
    return file;
}

void SavWav::ConvertAndWrite(std::vector<std::uint8_t>& buffer, const ClipData& clipData)
{
    const std::size_t first = buffer.size();
    // Appends two bytes per value behind whatever the buffer already holds.
    buffer.resize(first + clipData.samplesData.size() * 2);
    std::uint8_t* out = buffer.data() + first;
    for (float value : clipData.samplesData) {
        PutLe16(out, static_cast<std::uint16_t>(ToInt16(value)));
        out += 2;
    }
}

// Needs the samples already in the file, since the RIFF size comes from the stream's end position.
// One second of mono at 44100 Hz has 88200 data bytes; with a 44-byte header the file is 88244
// bytes long and the RIFF size is 88236.
void SavWav::WriteHeader(std::ostream& file, const platform::AudioClip& clip)
{
    file.seekp(0, std::ios::end);
    const auto fileLength = static_cast<std::uint32_t>(file.tellp());
    const auto channels = static_cast<std::uint16_t>(clip.channels());
    const auto frequency = static_cast<std::uint32_t>(clip.frequency());
    const auto dataLength = static_cast<std::uint32_t>(clip.samples()) * channels * 2u;

    std::array<std::uint8_t, HEADER_SIZE> header {};
    std::memcpy(header.data() + 0, "RIFF", 4);
    // The RIFF size leaves out the tag and the size field itself, eight bytes together.
    PutLe32(header.data() + 4, fileLength - 8);
    std::memcpy(header.data() + 8, "WAVE", 4);
    std::memcpy(header.data() + 12, "fmt ", 4);
    PutLe32(header.data() + 16, formatChunkSize);
    PutLe16(header.data() + 20, formatPcm);
    PutLe16(header.data() + 22, channels);
    PutLe32(header.data() + 24, frequency);
    // Bytes per second: 44100 Hz with two channels gives 176400. The next field is the size of one
    // frame, here 4.
    PutLe32(header.data() + 28, frequency * channels * 2u);
    PutLe16(header.data() + 32, static_cast<std::uint16_t>(channels * 2u));
    PutLe16(header.data() + 34, bitsPerSample);
    std::memcpy(header.data() + 36, "data", 4);
    PutLe32(header.data() + 40, dataLength);

    file.seekp(0, std::ios::beg);
    file.write(reinterpret_cast<const char*>(header.data()), header.size());
}

void SavWav::Save(
    std::string filename, const platform::AudioClip& clip, const std::function<void()>& OnCompleted)
{
    const std::filesystem::path target = WavFileName(std::move(filename));
    // "a.wav" is written as "a.wav.part" in the same folder, so the final step is a plain rename
    // and a half-written file does not appear under the target name.
    const std::filesystem::path partial = target.string() + std::string(partialSuffix);
    try {
        if (target.has_parent_path())
            std::filesystem::create_directories(target.parent_path());

        const ClipData clipData = ReadClipData(clip);
        std::ofstream file = CreateEmpty(partial);
        std::vector<std::uint8_t> buffer;
        ConvertAndWrite(buffer, clipData);
        errno = 0;
        file.write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        Check(file, "cannot write the samples");
        WriteHeader(file, clip);
        Check(file, "cannot write the header");
        // Closed by hand because closing flushes what is still buffered; a failure there must be
        // seen before the rename, and the destructor would not report it.
        file.close();
        Check(file, "cannot finish the file");
        std::filesystem::rename(partial, target);
    } catch (const std::exception& error) {
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed removal cannot replace the
        // error being reported.
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error("Couldn't write the audio file " + target.string() + ": " + error.what());
    }
    // Outside the try block, so an exception from the callback is not reported as a failed write
    // and does not start the clean-up. A null callback, as MicrophoneManager passes, is skipped.
    if (OnCompleted)
        OnCompleted();
}

} // namespace quorin::Audio
