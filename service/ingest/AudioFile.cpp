/*
 * Turns an audio file into mono float samples at the rate the caller asks for. DecodeAudioFile
 * opens the file through libsndfile, notes what its header says, then works block by block: read,
 * average the channels, resample if the rates differ, append. The loop ends on a read that returns
 * no frames, and that empty pass still goes through the resampler to flush it. Trouble with the
 * file is thrown as BadAudio, trouble with the resampler as runtime_error.
 */
#include "service/ingest/AudioFile.h"

#include "service/recognition/Errors.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace service::ingest {

namespace {

// Frames, not samples: at 48 kHz a block is 65536 / 48000, about 1.4 seconds, whatever the channel
// count.
constexpr sf_count_t blockFrames = 1 << 16;
// Fingerprints keep nothing above a few kHz; the medium sinc is far cleaner than that needs.
constexpr int converterType = SRC_SINC_MEDIUM_QUALITY;

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
struct ConverterCloser {
    void operator()(SRC_STATE* state) const { src_delete(state); }
};

// The type mask keeps the container bits of the format word, the subtype mask its sample encoding.
// The query needs no open file, hence the null handle.
std::string FormatText(int format, bool major)
{
    SF_FORMAT_INFO info {};
    info.format = format & (major ? SF_FORMAT_TYPEMASK : SF_FORMAT_SUBMASK);
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof(info)) != 0 || !info.name)
        return "unknown";
    std::string name = info.name;
    // libsndfile's major names carry a description: "WAV (Microsoft)".
    if (major) {
        const auto space = name.find(" (");
        if (space != std::string::npos)
            name.resize(space);
    }
    return name;
}

} // namespace

DecodedAudio DecodeAudioFile(
    const std::filesystem::path& file, int targetRate, const DecodeProgress& progress)
{
    SF_INFO info {};
    std::unique_ptr<SNDFILE, SndfileCloser> in(sf_open(file.c_str(), SFM_READ, &info));
    if (!in)
        throw recognition::BadAudio(file.string() + " is not an audio file this service can read ("
            + sf_strerror(nullptr) + "); it reads WAV, AIFF, FLAC, Ogg Vorbis, Opus and MP3");
    // Both are divisors further down, so zero must stop here.
    if (info.channels < 1 || info.samplerate < 1)
        throw recognition::BadAudio(file.string() + " announces no channels or no sample rate");

    DecodedAudio audio;
    audio.info = AudioFileInfo { FormatText(info.format, true), FormatText(info.format, false),
        info.samplerate, info.channels, static_cast<std::int64_t>(info.frames) };
    audio.sampleRate = targetRate;
    // Integer samples come scaled to -1..1; a float file louder than that stays as it is.
    sf_command(in.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);

    const bool convert = info.samplerate != targetRate;
    const double ratio = static_cast<double>(targetRate) / info.samplerate;
    std::unique_ptr<SRC_STATE, ConverterCloser> converter;
    if (convert) {
        int error = 0;
        converter.reset(src_new(converterType, 1, &error));
        if (!converter)
            throw std::runtime_error(std::string("cannot start the resampler: ") + src_strerror(error));
    }
    // The announced length only sizes the reservation; the loop reads whatever is there.
    if (info.frames > 0 && info.frames < SF_COUNT_MAX)
        audio.samples.reserve(static_cast<std::size_t>(static_cast<double>(info.frames) * ratio) + 1024);

    std::vector<float> interleaved(
        static_cast<std::size_t>(blockFrames) * static_cast<std::size_t>(info.channels));
    std::vector<float> mono(static_cast<std::size_t>(blockFrames));
    // Room for one block's output plus slack: at a ratio of 0.25, 16384 + 64 floats. If a block
    // yields more, the drain loop below takes it in several turns.
    std::vector<float> converted(static_cast<std::size_t>(static_cast<double>(blockFrames) * ratio) + 64);
    std::int64_t framesRead = 0;
    bool ended = false;
    while (!ended) {
        const sf_count_t got = sf_readf_float(in.get(), interleaved.data(), blockFrames);
        // No frames can mean the end or a decoding failure; only sf_error tells them apart.
        if (got < 0 || (got == 0 && sf_error(in.get()) != SF_ERR_NO_ERROR))
            throw recognition::BadAudio(file.string() + " cannot be decoded past second "
                + std::to_string(framesRead / info.samplerate) + ": " + sf_strerror(in.get()));
        ended = got == 0;
        for (sf_count_t f = 0; f < got; ++f) {
            float sum = 0.0F;
            for (int c = 0; c < info.channels; ++c)
                sum += interleaved[static_cast<std::size_t>(f * info.channels + c)];
            mono[static_cast<std::size_t>(f)] = sum / static_cast<float>(info.channels);
        }
        framesRead += got;
        if (!convert) {
            audio.samples.insert(audio.samples.end(), mono.begin(), mono.begin() + got);
        } else {
            SRC_DATA data {};
            data.data_in = mono.data();
            data.input_frames = static_cast<long>(got);
            data.src_ratio = ratio;
            // Set only on the empty pass after the last block, when the converter has to release
            // the tail it still holds.
            data.end_of_input = ended ? 1 : 0;
            // The converter may hold input back; drain it until it has taken the block (and, at the end,
            // flushed).
            do {
                data.data_out = converted.data();
                data.output_frames = static_cast<long>(converted.size());
                if (const int error = src_process(converter.get(), &data); error != 0)
                    throw std::runtime_error(std::string("resampling failed: ") + src_strerror(error));
                audio.samples.insert(
                    audio.samples.end(), converted.begin(), converted.begin() + data.output_frames_gen);
                // Input left over goes back in on the next turn. The final pass has no input, so
                // it repeats until a call produces nothing.
                data.data_in += data.input_frames_used;
                data.input_frames -= data.input_frames_used;
            } while (data.input_frames > 0 || (ended && data.output_frames_gen > 0));
        }
        // More frames may be decoded than the header announced, so the share is capped at 1.
        if (progress && info.frames > 0)
            progress(std::min(1.0, static_cast<double>(framesRead) / static_cast<double>(info.frames)));
    }
    // Judged by the frames decoded, not by the header's count.
    if (framesRead == 0)
        throw recognition::BadAudio(file.string() + " holds no audio");
    if (progress)
        progress(1.0);
    return audio;
}

} // namespace service::ingest
