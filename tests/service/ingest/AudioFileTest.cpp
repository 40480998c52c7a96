/*
 * Follows an audio file from disk to a recognised media. Synthetic soundtracks are written into a
 * temporary folder, decoded by DecodeAudioFile to the recognizer's analysis rate, ingested, and
 * then looked up with a short chunk rendered from the same soundtrack. Files without usable audio
 * must end in BadAudio with a message that names them. The last test drives the same path through
 * the ingest command, where the catalogue has to be in the database before the command runs and
 * the exit code tells success from refusal.
 */
#include "service/ingest/AudioFile.h"
#include "service/cli/CommandLine.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Errors.h"
#include "service/recognition/Recognizer.h"
#include "service/recognition/Wav.h"
#include "service/store/SqliteStore.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <functional>

namespace service::ingest {
namespace {

using recognition::Recognizer;
using recognition::TimePoint;

constexpr double trackSeconds = 60.0;
constexpr double chunkFrom = 20.0;
constexpr double chunkSeconds = 8.0;
constexpr int microphoneRate = 44100;
const std::string film = "film-ingested";

// The seed comes from the guid alone, so the tests count on one guid giving the same sound at any
// rate and offset: the file may be rendered at 96000 Hz and the chunk at 44100 Hz from second 20,
// and they must still match.
std::vector<float> Track(const std::string& guid, int rate, double from = 0.0, double seconds = trackSeconds)
{
    return demo::Soundtrack(demo::SoundtrackSeed(guid)).Render(from, seconds, rate);
}

// Writes the soundtrack through libsndfile's own encoders, as an audio tool would.
void WriteWithSndfile(const std::filesystem::path& path, int format, int rate, int channels)
{
    const auto mono = Track(film, rate);
    // libsndfile takes interleaved frames, one sample per channel in turn. A stereo sample of 0.5
    // becomes 0.6 and 0.4, so a downmix by averaging gives 0.5 back, while taking one channel
    // alone would change the level.
    std::vector<float> frames;
    frames.reserve(mono.size() * static_cast<std::size_t>(channels));
    for (const float sample : mono) {
        // The channels differ, as a real mix's do; their average is the soundtrack.
        for (int c = 0; c < channels; ++c)
            frames.push_back(channels == 1 ? sample : sample * (c == 0 ? 1.2F : 0.8F));
    }
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // No handle exists when opening fails, so the error text is asked for with a null one. ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    // Both counts are in frames, not floats: a stereo buffer holds twice as many floats as the
    // number passed here. EXPECT rather than ASSERT lets the close below run even after a short
    // write.
    EXPECT_EQ(sf_writef_float(file, frames.data(), static_cast<sf_count_t>(mono.size())),
        static_cast<sf_count_t>(mono.size()));
    // Closing completes the file on disk, so it has to happen before anything decodes it.
    sf_close(file);
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete on return. Binary mode keeps line-end bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

TimePoint At(double seconds)
{
    // Fixed times counted from the clock's epoch keep the job independent of the real time of the
    // run.
    return TimePoint {}
    + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds));
}

struct Encoding {
    const char* what;
    int format;
    int rate;
    int channels;
};

TEST(IngestAudioFile, EveryCommonFileIsRecognisedLikeTheMonoOriginal)
{
    const std::vector<Encoding> encodings {
        { "44.1 kHz mono 16-bit WAV, the original", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1 },
        { "48 kHz stereo 24-bit WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2 },
        { "48 kHz stereo float WAV", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 2 },
        { "96 kHz stereo FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 96000, 2 },
        { "44.1 kHz stereo MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2 },
        { "22.05 kHz mono Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1 },
    };
    // One chunk, seconds 20 to 28 at the microphone's rate, serves every encoding, so a differing
    // result can only come from how the file was written and decoded.
    const auto chunk
        = recognition::EncodeWav(Track(film, microphoneRate, chunkFrom, chunkSeconds), microphoneRate);
    for (const auto& encoding : encodings) {
        // A new folder for each encoding also means a new database, so a match cannot come from a
        // film ingested in an earlier round.
        testing_support::TempFolder folder;
        // The name has no extension, so the format has to be found from the content.
        const auto path = folder.path() / "soundtrack";
        WriteWithSndfile(path, encoding.format, encoding.rate, encoding.channels);
        Recognizer recognizer((folder.path() / "service.db").string());
        const int rate = recognizer.config().analysisRate;
        // Other media in the index, so that finding the right one means something.
        for (const std::string other : { "film-other", "episode-other" })
            recognizer.IngestSamples(other, Track(other, rate), rate);

        std::vector<double> progress;
        const auto audio = DecodeAudioFile(path, rate, [&](double done) { progress.push_back(done); });
        // The info part reports the file as it was stored, while the samples are already mono at
        // the requested rate; that is why the length check below divides by that rate and not by
        // the file's.
        EXPECT_EQ(audio.info.sampleRate, encoding.rate) << encoding.what;
        EXPECT_EQ(audio.info.channels, encoding.channels) << encoding.what;
        EXPECT_EQ(audio.sampleRate, rate);
        // Compressed streams gain a few frames of encoder delay and padding, never seconds.
        EXPECT_NEAR(static_cast<double>(audio.samples.size()) / rate, trackSeconds, 0.2) << encoding.what;
        // An empty vector would pass the order check and make back() undefined, so the test stops
        // here. Equal neighbouring values are allowed, but the last must be exactly 1.
        ASSERT_FALSE(progress.empty());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << encoding.what;
        EXPECT_DOUBLE_EQ(progress.back(), 1.0);
        recognizer.IngestSamples(film, audio.samples, audio.sampleRate);

        recognizer.CreateJob("job", At(0));
        recognizer.AddChunk("job", 0, chunk, std::nullopt, At(chunkSeconds));
        const auto report = recognizer.Report("job", At(chunkSeconds));
        EXPECT_EQ(report.status, 11) << encoding.what;
        ASSERT_FALSE(report.results.empty()) << encoding.what;
        EXPECT_EQ(report.results.front().mediaGuid, film) << encoding.what;
        // The reported time is the position at the chunk's end, not its start: 20 + 8 = 28
        // seconds, give or take 0.3.
        EXPECT_NEAR(report.results.front().time, chunkFrom + chunkSeconds, 0.3) << encoding.what;
    }
}

TEST(IngestAudioFile, WhatIsNotAudioIsRefusedWithItsName)
{
    testing_support::TempFolder folder;
    std::string emptyWav;
    {
        // Encoding no samples gives a well-formed WAV without audio, which must be refused with a
        // different message from a file that is not audio.
        const auto wav = recognition::EncodeWav({}, 44100);
        emptyWav.assign(wav.begin(), wav.end());
    }
    const std::vector<std::tuple<const char*, std::string, std::string>> files {
        { "notes.txt", "These are not the sounds you are looking for.\n", "not an audio file" },
        { "poster.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, '\0'), "not an audio file" },
        { "empty.wav", "", "not an audio file" },
        { "cut.wav", "RIFF\x24\x00\x00\x00WAVEfmt ", "not an audio file" },
        { "silent.wav", emptyWav, "holds no audio" },
    };
    for (const auto& [name, bytes, says] : files) {
        const auto path = folder.path() / name;
        WriteBytes(path, bytes);
        // A plain EXPECT_THROW could not look at the message, which must hold both the path and
        // the reason. An exception of another type is not caught here and fails the test.
        try {
            DecodeAudioFile(path, 11025, nullptr);
            ADD_FAILURE() << name << " was taken as audio";
        } catch (const recognition::BadAudio& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find(path.string()), std::string::npos) << what;
            EXPECT_NE(what.find(says), std::string::npos) << name << ": " << what;
        }
    }
    EXPECT_THROW(DecodeAudioFile(folder.path() / "missing.flac", 11025, nullptr), recognition::BadAudio);
}

TEST(IngestCommand, FingerprintsACatalogueMediaAndRefusesTheRest)
{
    testing_support::TempFolder folder;
    const auto database = (folder.path() / "service.db").string();
    {
        // The inner scope closes this store before the command opens the same database.
        SqliteStore store(database, 1);
        Catalogue catalogue;
        catalogue.media.push_back(MediaRecord { .guid = film, .type = MediaType::Film, .title = "Ingested" });
        catalogue.media.push_back(
            MediaRecord { .guid = "series-1", .type = MediaType::Series, .title = "A series" });
        store.Domains().catalogue.ImportCatalogue(catalogue);
    }
    WriteWithSndfile(folder.path() / "film.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2);
    WriteBytes(folder.path() / "film.txt", "not audio");
    // Arguments go through the real parser, and the result is the command's exit code: 0 for
    // success, 1 for a refusal.
    const auto run = [&](const std::string& guid, const std::string& file) {
        return RunCommand(
            ParseCommandLine({ "ingest", guid, (folder.path() / file).string(), "--db", database }));
    };
    // The refusals come first, so that the HasMedia check after them can show that none left a
    // fingerprint behind: a file that is not audio, a guid absent from the catalogue, and a series
    // instead of a film.
    EXPECT_EQ(run(film, "film.txt"), 1);
    EXPECT_EQ(run("nobody", "film.flac"), 1);
    EXPECT_EQ(run("series-1", "film.flac"), 1);
    EXPECT_FALSE(Recognizer(database).HasMedia(film));
    EXPECT_EQ(run(film, "film.flac"), 0);
    // A recognizer opened after the command finished can know the film only from the database.
    // About 60 seconds in total also shows that just one soundtrack was stored.
    const Recognizer reopened(database);
    EXPECT_TRUE(reopened.HasMedia(film));
    EXPECT_NEAR(reopened.Stats().audioSeconds, trackSeconds, 0.5);
}

} // namespace
} // namespace service::ingest
