// Measures the recogniser the way a phone in a living room hears a soundtrack: queries of 3, 5
// and 10 s cut from indexed media at random, put through a table of degradations (noise, a
// second recording, speech, room echo, a phone's path, changed speed and their combination),
// then identification and exact-match rates per cell, false exact matches on foreign audio,
// time error, latency, ingest speed and index size.
//
// Two sets: synthetic soundtracks (the demo catalogue plus generated films and episodes up to
// --hours), and with --audio-dir the real recordings of a folder (every file the service ingests,
// 16-bit PCM WAV; scripts/eval-setup.sh prepares one). Of the folder, every fifth file is kept out
// of the index: foreign audio, and the second recording mixed into the babble queries.
//
//   recognition_eval --quick                          seconds: small sets, few queries
//   recognition_eval --audio-dir DIR --queries 120    the synthetic and the real set
//   recognition_eval --hours 100 --queries 200        latency and memory at 100 h
//   recognition_eval --export DIR                     also writes the synthetic queries as WAV
//   recognition_eval --audio-dir DIR --explain        why each query missed: its votes per look
//   recognition_eval --hours 100 --keep DIR           the index kept in DIR for the next run
//   recognition_eval --hours 100 --costs              where the 5 s queries spend their time, look by look
#include "bench/support/Degradations.h"
#include "bench/support/Speech.h"
#include "service/demo/DemoCatalogue.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Fingerprinter.h"
#include "service/recognition/Index.h"
#include "service/recognition/Job.h"
#include "service/recognition/Landmarks.h"
#include "service/recognition/LookTrace.h"
#include "service/recognition/MatchCosts.h"
#include "service/recognition/Matcher.h"
#include "service/recognition/PeakPicker.h"
#include "service/recognition/Recognizer.h"
#include "service/recognition/Spectrum.h"
#include "service/recognition/Wav.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace service;
using recognition::Recognizer;
using Seconds = std::chrono::duration<double>;

namespace {

struct Options {
    double hours { 2.0 };
    int queries { 200 }; // per query length and condition
    int foreign { 1000 }; // queries of audio that is not in the index, per set
    int threads { 8 }; // for rendering and ingesting the synthetic index, not for what is timed
    unsigned seed { 1 };
    double mediaMinutes { 0.0 }; // extra media beyond the demo catalogue; 0: films and episodes
                                 // of their usual lengths
    bool synthetic { true };
    bool explain { false }; // a line on every query missed, with the votes at its true place
    bool costs { false }; // the time of the 5 s queries per look and stage
    std::optional<fs::path> audioDir;
    std::optional<fs::path> exportDir;
    // One line per query with every look it took, where each put its best and which answered:
    // to count which looks changed answers, condition by condition.
    std::optional<fs::path> looksFile;
    // Where the index databases stay between runs: a run on the same set loads it instead of
    // ingesting again, which is most of a 100 h run's time.
    std::optional<fs::path> keepDir;
    std::vector<std::string> only; // conditions whose name contains one of these; empty: all
    recognition::RecognitionConfig config; // --set NAME=VALUE changes one setting, for tuning
};

// Lengths of the media in the index: films and episodes.
constexpr double kFilmSeconds = 95 * 60.0;
constexpr double kEpisodeSeconds = 42 * 60.0;
constexpr int kQueryRate = 44100; // what the app's microphone records
const std::vector<double> kQueryLengths { 3.0, 5.0, 10.0 };
constexpr double kRightWithin = 0.5; // s: a result further from the truth is not an identification
constexpr int kForeignEvery = 5; // of the real files, every fifth stays out of the index

enum class Interferer { None, Recording, Speech };

// One row of the table: what happens to the sound between the soundtrack and the recogniser, in
// the order a broadcast meets it: the playback speed, then the room's other sounds, the room,
// the phone.
struct Condition {
    const char* name;
    double speed { 1.0 };
    Interferer interferer { Interferer::None };
    double interfererSnrDb { 0.0 };
    std::optional<double> pinkSnrDb;
    double roomRt60 { 0.0 }; // s; 0: no room
    bool phone { false };
};

const std::vector<Condition> kConditions {
    { .name = "clean" },
    { .name = "pink noise 10 dB", .pinkSnrDb = 10.0 },
    { .name = "pink noise 0 dB", .pinkSnrDb = 0.0 },
    { .name = "pink noise -5 dB", .pinkSnrDb = -5.0 },
    { .name = "babble 0 dB", .interferer = Interferer::Recording, .interfererSnrDb = 0.0 },
    { .name = "speech 0 dB", .interferer = Interferer::Speech, .interfererSnrDb = 0.0 },
    { .name = "room 0.3 s", .roomRt60 = 0.3 },
    { .name = "room 0.8 s", .roomRt60 = 0.8 },
    { .name = "phone path", .phone = true },
    { .name = "speed +2 %", .speed = 1.02 },
    { .name = "speed -2 %", .speed = 0.98 },
    { .name = "speed +4.2 %", .speed = 25.0 / 24.0 },
    { .name = "living room", .interferer = Interferer::Speech, .interfererSnrDb = 5.0, .roomRt60 = 0.5,
        .phone = true },
};

bool Selected(const Options& options, const Condition& condition)
{
    return options.only.empty() || std::any_of(options.only.begin(), options.only.end(), [&](const std::string& part) {
        return std::string(condition.name).find(part) != std::string::npos;
    });
}

// Audio at kQueryRate from a position of one recording.
using Source = std::function<std::vector<float>(double fromSeconds, double seconds)>;

// The coarse shape of a recording's sound: the recogniser's spectrogram (its band and frames)
// averaged into a few bands, enough to tell a literal repeat of a passage from other bars of the
// same piece. Game music loops: a query of a passage that the track plays again cannot tell
// which time it is, so such queries are set apart rather than scored.
struct Envelope {
    static constexpr int kBands = 24;
    double framesPerSecond { 0.0 };
    int frames { 0 };
    std::vector<float> levels; // frames rows of kBands mean levels in dB

    static Envelope Of(std::span<const float> audio, int rate)
    {
        const recognition::RecognitionConfig config;
        const auto resampled = recognition::Resampler(rate, config.analysisRate, config).Process(audio);
        recognition::Spectrum spectrum(config);
        Envelope envelope;
        envelope.framesPerSecond = static_cast<double>(config.analysisRate) / config.hopSize;
        envelope.frames = recognition::Spectrum::FrameCount(resampled.size(), config);
        const auto spectrogram = spectrum.Compute(resampled, 0, envelope.frames);
        envelope.levels.assign(static_cast<std::size_t>(envelope.frames) * kBands, 0.0f);
        const int width = spectrogram.binCount / kBands;
        for (int frame = 0; frame < envelope.frames; ++frame)
            for (int band = 0; band < kBands; ++band) {
                float sum = 0.0f;
                for (int bin = band * width; bin < (band + 1) * width; ++bin)
                    sum += spectrogram.levels[static_cast<std::size_t>(frame) * spectrogram.binCount + bin];
                envelope.levels[static_cast<std::size_t>(frame) * kBands + band] = sum / width;
            }
        return envelope;
    }

    // The cosine of two mean-removed stretches of `count` frames: 1 for the same sound.
    double Likeness(int first, int other, int count) const { return Likeness(first, *this, other, count); }
    // The same against a stretch of another recording.
    double Likeness(int first, const Envelope& recording, int other, int count) const
    {
        count = std::min({ count, frames - first, recording.frames - other });
        if (first < 0 || other < 0 || count <= 0)
            return 0.0;
        const std::size_t n = static_cast<std::size_t>(count) * kBands;
        const float* a = levels.data() + static_cast<std::ptrdiff_t>(first) * kBands;
        const float* b = recording.levels.data() + static_cast<std::ptrdiff_t>(other) * kBands;
        double meanA = 0.0, meanB = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            meanA += a[i];
            meanB += b[i];
        }
        meanA /= static_cast<double>(n);
        meanB /= static_cast<double>(n);
        double dot = 0.0, aa = 0.0, bb = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double x = a[i] - meanA, y = b[i] - meanB;
            dot += x * y;
            aa += x * x;
            bb += y * y;
        }
        return aa > 0.0 && bb > 0.0 ? dot / std::sqrt(aa * bb) : 0.0;
    }

    // The likeness of the best stretch at least `apart` seconds away from this one.
    double LikenessElsewhere(double from, double seconds, double apart) const
    {
        const auto first = static_cast<int>(std::lround(from * framesPerSecond));
        const auto count = static_cast<int>(std::lround(seconds * framesPerSecond));
        const auto distance = static_cast<int>(std::lround(apart * framesPerSecond));
        double best = 0.0;
        for (int other = 0; other + count <= frames; ++other)
            if (std::abs(other - first) >= distance)
                best = std::max(best, Likeness(first, other, count));
        return best;
    }
};

// A passage whose clean sound stays below this level (RMS, dB below full scale) is one no phone
// hears: music mastered with its loud passages near -20 dBFS and played at 70 dB SPL leaves
// such a passage at 20 dB SPL, under the 30 dB of a quiet room. Wesnoth's music holds a track of
// digital silence and several fade-outs to silence: 53 of its 2 340 queries, against none of
// supertux-data's. Such queries are set apart like the ambiguous ones.
constexpr double kQuietDbfs = -70.0;

// Above this likeness two stretches are the same passage played again. On supertux-data's music,
// 43 % of clean queries read 0.96 or more somewhere else in their track (loops), and other bars
// of the same piece mostly 0.75 to 0.93.
constexpr double kRepeatLikeness = 0.95;

struct Media {
    std::string guid;
    double seconds { 0.0 };
    Source source;
    std::optional<std::uint64_t> soundtrackSeed; // synthetic: rendered straight at any rate
    std::shared_ptr<const Envelope> envelope; // real recordings: to tell repeats apart
};

// What one set brings to the measurement.
struct EvalSet {
    std::string name;
    std::vector<Media> indexed;
    std::vector<Media> foreign; // never ingested: foreign queries and babble
};

struct Outcome {
    bool identified { false }; // best candidate is the right media, within kRightWithin
    bool exact { false }; // and status 11
    bool falseExact { false }; // status 11 on another media or another position
    // The passage is played again elsewhere in its recording: which time it is cannot be told
    // from the sound. Such queries are counted apart from the rates.
    bool ambiguous { false };
    bool quiet { false }; // the passage is below kQuietDbfs: nothing a microphone hears
    // Not identified, but the right media at a place that sounds the same as the truth.
    bool repeat { false };
    bool otherMedia { false }; // a candidate, on another media
    double likeness { 0.0 }; // of the passage to where a wrong answer puts it (another media: if exact)
    std::string notExact; // with --explain, why an identified query is not exact
    double timeError { 0.0 };
    double totalMs { 0.0 };
    recognition::MatchCosts costs; // with --costs
};

[[noreturn]] void Usage(int code)
{
    std::cerr
        << "usage: recognition_eval [--quick] [--audio-dir DIR] [--no-synthetic] [--hours H] [--queries N]"
           " [--foreign N] [--threads T] [--media-minutes M] [--seed S] [--only NAME,NAME]\n"
           "       [--set SETTING=VALUE] [--export DIR] [--explain] [--costs] [--keep DIR] [--looks FILE]\n";
    std::exit(code);
}

// The settings worth trying from the command line, by their names in RecognitionConfig.
void Set(recognition::RecognitionConfig& config, const std::string& assignment)
{
    const auto equals = assignment.find('=');
    const std::string name = assignment.substr(0, equals);
    const double value = equals == std::string::npos ? NAN : std::stod(assignment.substr(equals + 1));
    const std::vector<std::pair<const char*, std::function<void(double)>>> settings {
        { "frameSize", [&](double v) { config.frameSize = static_cast<int>(v); } },
        { "hopSize", [&](double v) { config.hopSize = static_cast<int>(v); } },
        { "peakNeighbourhoodBins", [&](double v) { config.peakNeighbourhoodBins = static_cast<int>(v); } },
        { "peakNeighbourhoodFrames",
            [&](double v) { config.peakNeighbourhoodFrames = static_cast<int>(v); } },
        { "floorHalfBins", [&](double v) { config.floorHalfBins = static_cast<int>(v); } },
        { "peakMinProminenceDb", [&](double v) { config.peakMinProminenceDb = static_cast<float>(v); } },
        { "peakRateWindowFrames", [&](double v) { config.peakRateWindowFrames = static_cast<int>(v); } },
        { "targetMinFrames", [&](double v) { config.targetMinFrames = static_cast<int>(v); } },
        { "targetMaxFrames", [&](double v) { config.targetMaxFrames = static_cast<int>(v); } },
        { "targetMaxBins", [&](double v) { config.targetMaxBins = static_cast<int>(v); } },
        { "targetTimeBits", [&](double v) { config.targetTimeBits = static_cast<int>(v); } },
        { "distinctPeakFrames", [&](double v) { config.distinctPeakFrames = static_cast<int>(v); } },
        { "alignmentToleranceFrames",
            [&](double v) { config.alignmentToleranceFrames = static_cast<int>(v); } },
        { "peaksPerSecond", [&](double v) { config.peaksPerSecond = v; } },
        { "fanOut", [&](double v) { config.fanOut = static_cast<int>(v); } },
        { "queryPeaksPerSecond", [&](double v) { config.queryPeaksPerSecond = v; } },
        { "queryFanOut", [&](double v) { config.queryFanOut = static_cast<int>(v); } },
        { "queryFrameSpread", [&](double v) { config.queryFrameSpread = static_cast<int>(v); } },
        { "denseLookPeaksPerSecond", [&](double v) { config.denseLookPeaksPerSecond = v; } },
        { "denseLookFanOut", [&](double v) { config.denseLookFanOut = static_cast<int>(v); } },
        { "denseLookNeighbourhoodBins",
            [&](double v) { config.denseLookNeighbourhoodBins = static_cast<int>(v); } },
        { "denseLookNeighbourhoodFrames",
            [&](double v) { config.denseLookNeighbourhoodFrames = static_cast<int>(v); } },
        { "denseLookPostingsPerQuerySecond", [&](double v) { config.denseLookPostingsPerQuerySecond = v; } },
        { "denseLookExactVotesFactor", [&](double v) { config.denseLookExactVotesFactor = v; } },
        { "denseLookExactVotesPerSecond", [&](double v) { config.denseLookExactVotesPerSecond = v; } },
        { "denseLookClearLeadRatio", [&](double v) { config.denseLookClearLeadRatio = v; } },
        { "denseLookOwnEvidenceZFactor", [&](double v) { config.denseLookOwnEvidenceZFactor = v; } },
        { "denseLookMinCloseVotes", [&](double v) { config.denseLookMinCloseVotes = static_cast<int>(v); } },
        { "speedLookBeforeDenseWherePlacedNowhere",
            [&](double v) { config.speedLookBeforeDenseWherePlacedNowhere = v != 0.0; } },
        { "speedLookBeforeDenseMaxStatus",
            [&](double v) { config.speedLookBeforeDenseMaxStatus = static_cast<int>(v); } },
        { "postingsPerQuerySecond", [&](double v) { config.postingsPerQuerySecond = v; } },
        { "exactMinVotes", [&](double v) { config.exactMinVotes = static_cast<int>(v); } },
        { "exactMinRatio", [&](double v) { config.exactMinRatio = v; } },
        { "sameMediaRunnerUpWeight", [&](double v) { config.sameMediaRunnerUpWeight = v; } },
        { "repeatLeadRatio", [&](double v) { config.repeatLeadRatio = v; } },
        { "repeatRunnerUpWeight", [&](double v) { config.repeatRunnerUpWeight = v; } },
        { "repeatMinVotes", [&](double v) { config.repeatMinVotes = static_cast<int>(v); } },
        { "ownEvidenceMinZ", [&](double v) { config.ownEvidenceMinZ = v; } },
        { "ownEvidenceMinLead", [&](double v) { config.ownEvidenceMinLead = v; } },
        { "otherLookMinZ", [&](double v) { config.otherLookMinZ = v; } },
        { "agreedMinVotes", [&](double v) { config.agreedMinVotes = static_cast<int>(v); } },
        { "agreedMinRatio", [&](double v) { config.agreedMinRatio = v; } },
        { "agreedOtherLookLead", [&](double v) { config.agreedOtherLookLead = v; } },
        { "repeatConfirmLead", [&](double v) { config.repeatConfirmLead = v; } },
        { "candidateMinVotes", [&](double v) { config.candidateMinVotes = static_cast<int>(v); } },
        { "candidateMinRatio", [&](double v) { config.candidateMinRatio = v; } },
        { "speedSearchRange", [&](double v) { config.speedSearchRange = v; } },
        { "speedSearchStep", [&](double v) { config.speedSearchStep = v; } },
        { "speedScanFanOut", [&](double v) { config.speedScanFanOut = static_cast<int>(v); } },
        { "speedScanFullSeconds", [&](double v) { config.speedScanFullSeconds = v; } },
        { "speedScanPostingsShare", [&](double v) { config.speedScanPostingsShare = v; } },
        { "speedClosePeaks", [&](double v) { config.speedClosePeaks = static_cast<int>(v); } },
        { "speedScanEvery", [&](double v) { config.speedScanEvery = static_cast<int>(v); } },
        { "speedScanBroadcastRatio", [&](double v) { config.speedScanBroadcastRatio = v; } },
        { "speedMinContrast", [&](double v) { config.speedMinContrast = v; } },
        { "speedExactVotesPerSecond", [&](double v) { config.speedExactVotesPerSecond = v; } },
        { "speedExactMinContrast", [&](double v) { config.speedExactMinContrast = v; } },
    };
    for (const auto& [known, apply] : settings)
        if (name == known && !std::isnan(value)) {
            apply(value);
            return;
        }
    std::cerr << "--set takes one of:";
    for (const auto& [known, apply] : settings)
        std::cerr << ' ' << known;
    std::cerr << " with =VALUE\n";
    std::exit(2);
}

Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--quick") {
            options.hours = 0.0; // the demo catalogue alone
            options.queries = 20;
            options.foreign = 100;
        } else if (arg == "--hours")
            options.hours = std::stod(value());
        else if (arg == "--queries")
            options.queries = std::stoi(value());
        else if (arg == "--foreign")
            options.foreign = std::stoi(value());
        else if (arg == "--threads")
            options.threads = std::max(1, std::stoi(value()));
        else if (arg == "--media-minutes")
            options.mediaMinutes = std::stod(value());
        else if (arg == "--seed")
            options.seed = static_cast<unsigned>(std::stoul(value()));
        else if (arg == "--audio-dir")
            options.audioDir = fs::path(value());
        else if (arg == "--no-synthetic")
            options.synthetic = false;
        else if (arg == "--explain")
            options.explain = true;
        else if (arg == "--costs")
            options.costs = true;
        else if (arg == "--set")
            Set(options.config, value());
        else if (arg == "--only") {
            std::stringstream list(value());
            for (std::string part; std::getline(list, part, ',');)
                options.only.push_back(part);
        } else if (arg == "--export")
            options.exportDir = fs::path(value());
        else if (arg == "--keep")
            options.keepDir = fs::path(value());
        else if (arg == "--looks")
            options.looksFile = fs::path(value());
        else
            Usage(arg == "--help" ? 0 : 2);
    }
    if (!options.synthetic && !options.audioDir)
        Usage(2);
    return options;
}

// Calls work(i) once for each i below count and returns when all are done. Calls overlap and come
// in no fixed order, so work must cope with running on several threads and must not throw, as an
// exception leaving a thread ends the program. Needs at least one thread, which Parse ensures.
template <typename Work> void InParallel(int threads, std::size_t count, Work work)
{
    std::atomic<std::size_t> next { 0 };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The atomic increment hands each index to one thread, and a thread that finishes a
            // short media simply takes the next, so long films do not hold up the rest.
            for (std::size_t i = next++; i < count; i = next++)
                work(i);
        });
    // The threads refer to next and work on this stack frame, so they must be joined before it
    // goes.
    for (auto& thread : pool)
        thread.join();
}

std::vector<std::uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Source SoundtrackSource(std::uint64_t seed)
{
    return [seed](double from, double seconds) {
        return demo::Soundtrack(seed).Render(from, seconds, kQueryRate);
    };
}

const Media* Find(const std::vector<Media>& media, const std::string& guid)
{
    const auto found
        = std::find_if(media.begin(), media.end(), [&](const Media& m) { return m.guid == guid; });
    return found == media.end() ? nullptr : &*found;
}

// How alike two stretches of `seconds` sound, from `aFrom` in `a` and `bFrom` in `b` (over the
// part of both that lies inside its media): from the recordings' envelopes where both have one,
// else from the two stretches rendered. Synthetic soundtracks share a generator's keys, modes and
// chords, so a foreign one can play what an indexed one plays.
double StretchLikeness(const Media& a, double aFrom, const Media& b, double bFrom, double seconds)
{
    const double before = std::max({ 0.0, -aFrom, -bFrom });
    aFrom += before;
    bFrom += before;
    seconds = std::min({ seconds - before, a.seconds - aFrom, b.seconds - bFrom });
    if (seconds <= 0.0)
        return 0.0;
    if (a.envelope && b.envelope) {
        const double fps = a.envelope->framesPerSecond;
        return a.envelope->Likeness(static_cast<int>(std::lround(aFrom * fps)), *b.envelope,
            static_cast<int>(std::lround(bFrom * fps)), static_cast<int>(std::lround(seconds * fps)));
    }
    const Envelope first = Envelope::Of(a.source(aFrom, seconds), kQueryRate);
    const Envelope second = Envelope::Of(b.source(bFrom, seconds), kQueryRate);
    return first.Likeness(0, second, 0, std::min(first.frames, second.frames));
}

// The demo catalogue's soundtracks, then synthetic films and episodes up to the hours asked for.
EvalSet SyntheticSet(const Options& options)
{
    EvalSet set { "synthetic", {}, {} };
    double total = 0.0;
    for (const auto& soundtrack : demo::BuildDemoCatalogue(demo::DemoCatalogueConfig {}).soundtracks) {
        set.indexed.push_back(
            { soundtrack.mediaGuid, soundtrack.seconds, SoundtrackSource(soundtrack.seed), soundtrack.seed });
        total += soundtrack.seconds;
    }
    for (int n = 0; total < options.hours * 3600.0; ++n) {
        const double usual = options.mediaMinutes > 0.0 ? options.mediaMinutes * 60.0
            : n % 3 == 0                                ? kFilmSeconds
                                                        : kEpisodeSeconds;
        const double seconds = std::min(usual, options.hours * 3600.0 - total + 60.0);
        const std::string guid = "eval-media-" + std::to_string(n);
        set.indexed.push_back(
            { guid, seconds, SoundtrackSource(demo::SoundtrackSeed(guid)), demo::SoundtrackSeed(guid) });
        total += seconds;
    }
    for (int n = 0; n < 50; ++n) {
        const std::string guid = "foreign-" + std::to_string(n);
        set.foreign.push_back({ guid, 3600.0, SoundtrackSource(demo::SoundtrackSeed(guid)) });
    }
    return set;
}

// A 16-bit PCM WAV file read a stretch at a time, so a folder of hours never sits in memory.
struct WavFile {
    fs::path path;
    int rate { 0 };
    int channels { 0 };
    std::uintmax_t dataOffset { 0 };
    std::uintmax_t frames { 0 };

    static std::optional<WavFile> Open(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        char riff[12];
        if (!in.read(riff, 12) || std::string(riff, 4) != "RIFF" || std::string(riff + 8, 4) != "WAVE")
            return std::nullopt;
        WavFile file { path };
        int bits = 0;
        char header[8];
        while (in.read(header, 8)) {
            const auto* h = reinterpret_cast<const unsigned char*>(header);
            const std::uint32_t size = h[4] | (h[5] << 8) | (h[6] << 16) | (std::uint32_t(h[7]) << 24);
            const std::string tag(header, 4);
            if (tag == "fmt ") {
                unsigned char fmt[16];
                if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                    return std::nullopt;
                file.channels = fmt[2] | (fmt[3] << 8);
                file.rate = static_cast<int>(fmt[4] | (fmt[5] << 8) | (fmt[6] << 16) | (std::uint32_t(fmt[7]) << 24));
                bits = fmt[14] | (fmt[15] << 8);
                in.seekg(size - 16 + (size & 1), std::ios::cur);
            } else if (tag == "data") {
                file.dataOffset = static_cast<std::uintmax_t>(in.tellg());
                if (bits != 16 || file.channels < 1 || file.channels > 2 || file.rate < 8000)
                    return std::nullopt;
                const std::uintmax_t available = fs::file_size(path) - file.dataOffset;
                file.frames = std::min<std::uintmax_t>(size, available) / (2u * static_cast<unsigned>(file.channels));
                return file;
            } else
                in.seekg(size + (size & 1), std::ios::cur);
        }
        return std::nullopt;
    }

    double seconds() const { return static_cast<double>(frames) / rate; }

    std::vector<float> Read(double from, double seconds) const
    {
        const auto first = static_cast<std::uintmax_t>(std::max(0.0, std::round(from * rate)));
        const auto count = std::min<std::uintmax_t>(
            static_cast<std::uintmax_t>(std::round(seconds * rate)), frames > first ? frames - first : 0);
        std::vector<std::int16_t> raw(static_cast<std::size_t>(count) * static_cast<std::size_t>(channels));
        std::ifstream in(path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(dataOffset + first * 2u * static_cast<unsigned>(channels)));
        in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size() * 2));
        std::vector<float> mono(static_cast<std::size_t>(count));
        for (std::size_t n = 0; n < mono.size(); ++n) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c)
                sum += raw[n * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] / 32768.0f;
            mono[n] = sum / static_cast<float>(channels);
        }
        if (rate == kQueryRate)
            return mono;
        return recognition::Resampler(rate, kQueryRate, recognition::RecognitionConfig {}).Process(mono);
    }
};

EvalSet RealSet(const fs::path& dir, int threads)
{
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file())
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    EvalSet set { "real: " + dir.string(), {}, {} };
    int usable = 0;
    for (const fs::path& path : paths) {
        const auto file = WavFile::Open(path);
        if (!file) {
            std::cerr << "skipping " << path.filename().string() << ": not a 16-bit PCM WAV\n";
            continue;
        }
        Media media { path.stem().string(), file->seconds(),
            [file = *file](double from, double seconds) { return file.Read(from, seconds); }, std::nullopt,
            nullptr };
        (usable++ % kForeignEvery == kForeignEvery - 1 ? set.foreign : set.indexed).push_back(std::move(media));
    }
    if (set.indexed.empty() || set.foreign.empty()) {
        std::cerr << dir.string() << " needs at least " << kForeignEvery
                  << " WAV files: run scripts/eval-setup.sh DIR\n";
        std::exit(1);
    }
    InParallel(threads, set.indexed.size() + set.foreign.size(), [&](std::size_t i) {
        Media& media = i < set.indexed.size() ? set.indexed[i] : set.foreign[i - set.indexed.size()];
        media.envelope
            = std::make_shared<const Envelope>(Envelope::Of(media.source(0.0, media.seconds), kQueryRate));
    });
    return set;
}

// Everything a condition needs besides the clip: the speech reel and the other recordings.
struct Scene {
    const std::vector<float>* speech { nullptr };
    const std::vector<Media>* others { nullptr };
};

// A clip of `seconds` as the phone hears it when `media` plays from `from` under `condition`.
std::vector<float> Degrade(const Media& media, double from, double seconds, const Condition& condition,
    const Scene& scene, std::mt19937_64& random)
{
    std::vector<float> audio = media.source(from, seconds * condition.speed);
    if (condition.speed != 1.0)
        audio = eval::ChangeSpeed(audio, condition.speed);
    audio.resize(static_cast<std::size_t>(std::lround(seconds * kQueryRate)), 0.0f);
    if (condition.interferer == Interferer::Speech) {
        const std::vector<float>& reel = *scene.speech;
        const auto start = std::uniform_int_distribution<std::size_t>(0, reel.size() - 1)(random);
        std::vector<float> talk(audio.size());
        for (std::size_t n = 0; n < talk.size(); ++n)
            talk[n] = reel[(start + n) % reel.size()];
        audio = eval::MixAt(audio, talk, condition.interfererSnrDb);
    } else if (condition.interferer == Interferer::Recording) {
        const Media& other
            = (*scene.others)[std::uniform_int_distribution<std::size_t>(0, scene.others->size() - 1)(random)];
        const double at
            = std::uniform_real_distribution<double>(0.0, std::max(0.0, other.seconds - seconds))(random);
        audio = eval::MixAt(audio, other.source(at, seconds), condition.interfererSnrDb);
    }
    if (condition.pinkSnrDb)
        audio = demo::MixPinkNoise(audio, *condition.pinkSnrDb, random());
    if (condition.roomRt60 > 0.0)
        audio = eval::Room(audio, kQueryRate, condition.roomRt60, random());
    if (condition.phone)
        audio = eval::PhonePath(audio, kQueryRate, random());
    return audio;
}

// Why a query was missed: a copy of the index, built beside the recogniser's with the same
// settings, answers what the recogniser does not report: how many votes the query's true place
// drew at each look, with the postings budget and without, against the best alignment.
class Explainer {
public:
    Explainer(const EvalSet& set, const recognition::RecognitionConfig& config)
        : config_(config)
        , queryConfig_(QueryConfigOf(config))
        , index_(config)
    {
        const recognition::Fingerprinter fingerprinter(config);
        for (const Media& media : set.indexed) {
            // Synthetic soundtracks render straight at the analysis rate, as they are ingested.
            const int rate = media.soundtrackSeed ? config.analysisRate : kQueryRate;
            const std::vector<float> audio = media.soundtrackSeed
                ? demo::Soundtrack(*media.soundtrackSeed).Render(0.0, media.seconds, rate)
                : media.source(0.0, media.seconds);
            auto fingerprint = fingerprinter.Make(audio, rate);
            index_.Add(media.guid, fingerprint);
            landmarks_[media.guid] = std::move(fingerprint.landmarks);
        }
        index_.Freeze();
    }

    // Why a query is not an exact match, as the recogniser's first two looks decide it: the
    // reason for the look it answers from, printed with each look's votes and runner-ups, where
    // the same-media runner-up lies, how the query's landmarks split between the two places and
    // how much of the media's own index repeats at that lag. Returns the reason.
    // With `reported` (the answer's media and where it puts the query's start, in seconds), an
    // answer the first two looks do not give is said to come from the speed look.
    std::string WhyNotExact(const char* what, const std::vector<std::uint8_t>& wav,
        const std::optional<std::pair<std::string, double>>& reported = std::nullopt) const
    {
        const Looked looked = Look(wav);
        const recognition::Fingerprint& fingerprint = looked.fingerprint;
        const std::vector<recognition::Landmark>& query = looked.firstQuery;
        const std::size_t budget = looked.budget;
        const recognition::Matcher matcher(index_, config_);
        const recognition::Job job(queryConfig_, recognition::TimePoint {});
        recognition::Ranking first = matcher.Rank(matcher.Vote(query, nullptr, budget), nullptr);
        recognition::Ranking close = matcher.Rank(
            matcher.Vote(fingerprint.landmarks, nullptr, budget, config_.queryFrameSpread), nullptr);
        const bool firstRepeat = first.playedAgain, closeRepeat = close.playedAgain;
        const recognition::Ranking firstAsIs = first;
        recognition::ConfirmPlayedAgain(first, close, config_.distinctPeakFrames, config_.repeatConfirmLead);
        recognition::ConfirmPlayedAgain(
            close, firstAsIs, config_.distinctPeakFrames, config_.repeatConfirmLead);
        if (job.Status(first) < 11) {
            matcher.TellRivalsApart(close, fingerprint.landmarks, config_.queryFrameSpread, first, query, 0);
            recognition::ConfirmByOtherLook(close, first, config_.distinctPeakFrames,
                config_.candidateMinVotes, config_.agreedOtherLookLead);
        }
        const int firstStatus = job.Status(first), closeStatus = job.Status(close);
        const bool answerIsClose = firstStatus < 11
            && (closeStatus >= 11
                || recognition::CloseLookAnswers(
                    first, firstStatus, close, closeStatus, config_.distinctPeakFrames));
        const recognition::Ranking& answer = answerIsClose ? close : first;
        const bool wasRepeat = answerIsClose ? closeRepeat : firstRepeat;
        const double framesPerSecond = static_cast<double>(config_.analysisRate) / config_.hopSize;

        std::string reason;
        const int votes = answer.candidates.empty() ? 0 : answer.candidates.front().votes;
        const int same = answer.sameMediaRunnerUpVotes, other = answer.otherMediaRunnerUpVotes;
        const bool elsewhere = reported
            && (answer.candidates.empty() || answer.candidates.front().mediaGuid != reported->first
                || std::abs(answer.candidates.front().framesIntoMedia - reported->second * framesPerSecond)
                    > config_.distinctPeakFrames);
        if (elsewhere)
            reason = "the speed look answered elsewhere";
        else if (answer.candidates.empty())
            reason = "nothing found";
        else if (votes < config_.exactMinVotes)
            reason = "votes below exactMinVotes";
        else if (votes < config_.exactMinRatio * std::max(1, answer.runnerUpVotes)) {
            const double weight
                = answer.playedAgain ? config_.repeatRunnerUpWeight : config_.sameMediaRunnerUpWeight;
            if (other >= std::ceil(same * weight))
                reason = "runner-up in another media";
            else if (same < config_.repeatLeadRatio * std::max(1, other))
                reason = "same-media runner-up, under 4x the other media";
            else if (votes < config_.repeatMinVotes)
                reason = "same-media repeat, under repeatMinVotes";
            else if (wasRepeat && !answer.playedAgain)
                reason = "same-media repeat, the other look disagrees";
            else
                reason = "same-media repeat, lead under 1.5";
        } else
            reason = reported ? "an exact lead there" : "exact lead, not taken (speed look)";

        auto describe = [&](const char* name, const recognition::Ranking& ranking, int status) {
            std::ostringstream out;
            out << std::fixed << std::setprecision(1) << name << " "
                << (ranking.candidates.empty() ? 0 : ranking.candidates.front().votes) << " at "
                << (ranking.candidates.empty() ? 0.0
                                               : ranking.candidates.front().framesIntoMedia / framesPerSecond)
                << " s vs " << ranking.runnerUpVotes << " (same " << ranking.sameMediaRunnerUpVotes << " at "
                << std::showpos << (ranking.sameMediaRunnerUpOffset - ranking.bestOffset) / framesPerSecond
                << std::noshowpos << " s from it, other " << ranking.otherMediaRunnerUpVotes << ") status "
                << status;
            return out.str();
        };
        std::ostringstream line;
        line << std::fixed << std::setprecision(1) << what << ": " << reason << "\n    "
             << describe("first", first, firstStatus) << "; " << describe("close", close, closeStatus);
        if (!answer.candidates.empty() && answer.sameMediaRunnerUpVotes > 0) {
            const auto a = answer.bestOffset, b = answer.sameMediaRunnerUpOffset;
            const auto firstSplit = matcher.SplitBetween(query, a, std::span(&b, 1)).front();
            const auto closeSplit
                = matcher.SplitBetween(fingerprint.landmarks, a, std::span(&b, 1), config_.queryFrameSpread)
                      .front();
            line << "\n    split best/runner-up/both: first " << firstSplit.first << "/" << firstSplit.second
                 << "/" << firstSplit.both << ", close " << closeSplit.first << "/" << closeSplit.second
                 << "/" << closeSplit.both << "; the index repeats " << std::setprecision(2)
                 << SelfRepeat(a, b, fingerprint.frameCount) << " of itself at that lag";
        }
        std::cerr << line.str() << "\n";
        return reason;
    }

    // With `answerFrom` (where a same-media answer at a wrong place puts the query's start) and
    // the passage's clean sound, also the votes that clean passage draws at both places: whether
    // the wrong place is one the music itself sounds like, or one only the degradation found.
    void Explain(const char* condition, double length, const std::vector<std::uint8_t>& wav,
        const Media& truth, double from, const recognition::JobReport& report,
        std::optional<double> answerFrom = std::nullopt, std::span<const float> clean = {}) const
    {
        const Looked looked = Look(wav);
        const recognition::Fingerprint& fingerprint = looked.fingerprint;
        const std::vector<recognition::Landmark>& query = looked.firstQuery;
        const std::size_t budget = looked.budget;
        const recognition::Matcher matcher(index_, config_);
        const double framesPerSecond = static_cast<double>(config_.analysisRate) / config_.hopSize;
        const recognition::IndexedMedia* media = index_.Find(truth.guid);
        const auto truthOffset
            = static_cast<std::int64_t>(std::llround(media->firstFrame + from * framesPerSecond));
        std::size_t postings = 0;
        for (const auto& landmark : query)
            postings += index_.Postings(landmark.hash).size();
        auto look
            = [&](std::span<const recognition::Landmark> landmarks, std::size_t lookBudget, int spread) {
                  const auto votes = matcher.Vote(landmarks, nullptr, lookBudget, spread);
                  const auto ranking = matcher.Rank(votes, nullptr);
                  std::ostringstream out;
                  out << "truth " << VotesNear(votes, truthOffset) << " best "
                      << (ranking.candidates.empty() ? 0 : ranking.candidates.front().votes) << " runner-up "
                      << ranking.runnerUpVotes;
                  return out.str();
              };
        const std::size_t unlimited = std::numeric_limits<std::size_t>::max();
        double power = 0.0;
        for (float sample : looked.audio.samples)
            power += static_cast<double>(sample) * sample;
        power /= std::max<std::size_t>(1, looked.audio.samples.size());
        std::ostringstream line;
        line << std::fixed << std::setprecision(1) << "missed " << condition << ", " << length << " s, "
             << truth.guid << " at " << from << " s: " << 10.0 * std::log10(power + 1e-12) << " dBFS, "
             << fingerprint.peaks.size() << " peaks, " << query.size() << " landmarks reading " << postings
             << " postings (budget " << budget << "); answer status " << report.status;
        if (!report.results.empty())
            line << " " << report.results.front().mediaGuid << " at " << report.results.front().time << " s";
        line << "\n    first look: " << look(query, budget, 0) << "; unlimited: " << look(query, unlimited, 0)
             << "\n    close look: " << look(fingerprint.landmarks, budget, config_.queryFrameSpread)
             << "; unlimited: " << look(fingerprint.landmarks, unlimited, config_.queryFrameSpread) << "\n";
        if (answerFrom && !clean.empty()) {
            const Looked heard = Look(recognition::EncodeWav(clean, kQueryRate));
            const auto answerOffset
                = static_cast<std::int64_t>(std::llround(media->firstFrame + *answerFrom * framesPerSecond));
            auto atBoth = [&](std::span<const recognition::Landmark> landmarks, int spread) {
                const auto votes = matcher.Vote(landmarks, nullptr, unlimited, spread);
                std::ostringstream out;
                out << "truth " << VotesNear(votes, truthOffset) << " answer "
                    << VotesNear(votes, answerOffset);
                return out.str();
            };
            line << "    clean passage: first look " << atBoth(heard.firstQuery, 0) << "; close look "
                 << atBoth(heard.fingerprint.landmarks, config_.queryFrameSpread) << "\n";
        }
        std::cerr << line.str();
    }

private:
    // A query as the recogniser's first two looks take it: the close look's landmarks (with the
    // peaks), the same peaks thinned and paired at the index's density for the first look, and
    // the postings budget of its length.
    struct Looked {
        recognition::WavAudio audio;
        recognition::Fingerprint fingerprint;
        std::vector<recognition::Landmark> firstQuery;
        std::size_t budget { 0 };
    };

    Looked Look(const std::vector<std::uint8_t>& wav) const
    {
        Looked looked;
        looked.audio = recognition::DecodeWav(wav, {});
        looked.fingerprint = recognition::Fingerprinter(queryConfig_)
                                 .Make(looked.audio.samples, looked.audio.sampleRate, true);
        looked.firstQuery = recognition::Landmarks(config_).Pair(
            recognition::PeakPicker(config_).Thin(looked.fingerprint.peaks), 0,
            looked.fingerprint.frameCount);
        looked.budget = static_cast<std::size_t>(config_.postingsPerQuerySecond * looked.fingerprint.seconds);
        return looked;
    }

    recognition::RecognitionConfig config_;
    recognition::RecognitionConfig queryConfig_;
    recognition::Index index_;
    std::map<std::string, std::vector<recognition::Landmark>> landmarks_; // each media's, in its frames

    // The share of the media's own landmarks over `frames` from timeline offset `from` that the
    // index also holds `to - from` frames away.
    double SelfRepeat(std::int64_t from, std::int64_t to, int frames) const
    {
        const recognition::IndexedMedia* media = index_.Owner(from);
        if (!media || index_.Owner(to) != media)
            return 0.0;
        const std::int64_t start = from - media->firstFrame;
        int own = 0, repeated = 0;
        for (const recognition::Landmark& landmark : landmarks_.at(media->guid)) {
            if (landmark.frame < start || landmark.frame >= start + frames)
                continue;
            ++own;
            const std::int64_t there = landmark.frame + media->firstFrame + (to - from);
            for (std::uint32_t posting : index_.Postings(landmark.hash))
                if (std::abs(static_cast<std::int64_t>(posting) - there)
                    <= config_.alignmentToleranceFrames) {
                    ++repeated;
                    break;
                }
        }
        return own > 0 ? static_cast<double>(repeated) / own : 0.0;
    }

    static recognition::RecognitionConfig QueryConfigOf(recognition::RecognitionConfig config)
    {
        config.peaksPerSecond = config.queryPeaksPerSecond;
        config.fanOut = config.queryFanOut;
        return config;
    }

    // The strongest window of ± alignmentToleranceFrames within a few frames of the true offset:
    // the frame grids of the query and the index differ by a fraction of a hop.
    int VotesNear(std::span<const recognition::OffsetVotes> votes, std::int64_t truth) const
    {
        constexpr int kSlack = 2;
        int best = 0;
        for (std::int64_t centre = truth - kSlack; centre <= truth + kSlack; ++centre) {
            int sum = 0;
            for (const auto& vote : votes)
                if (std::abs(vote.offset - centre) <= config_.alignmentToleranceFrames)
                    sum += static_cast<int>(vote.count);
            best = std::max(best, sum);
        }
        return best;
    }
};

// Every look the recogniser took at a query, in order, as it left each, and the one that answered.
std::string LooksTaken(const recognition::LookTrace& trace)
{
    std::ostringstream out;
    out << std::fixed;
    for (std::size_t i = 0; i < trace.looks.size(); ++i) {
        const recognition::TracedLook& look = trace.looks[i];
        out << "    " << recognition::LookName(look.look) << " look";
        if (look.look == recognition::Look::SpeedScan) {
            out << ", trial speeds and their scan votes:";
            for (std::size_t s = 0; s < look.scans.size(); ++s)
                out << (s ? ", " : " ") << std::setprecision(3) << look.scans[s].first << "x "
                    << look.scans[s].second;
            if (look.scans.empty())
                out << " none";
        } else {
            if (look.look == recognition::Look::SpeedClose)
                out << std::setprecision(3) << " at " << look.speed << "x";
            out << std::setprecision(1) << ": "
                << (look.mediaGuid.empty() ? std::string("nothing") : look.mediaGuid) << " " << look.votes
                << " at " << look.seconds << " s vs " << look.runnerUpVotes << " (same "
                << look.sameMediaRunnerUpVotes << " at " << std::showpos << look.sameMediaRunnerUpSeconds
                << std::noshowpos << " s from it, other " << look.otherMediaRunnerUpVotes << ") status "
                << look.status;
            if (look.playedAgain)
                out << ", played again";
            if (look.agreed)
                out << ", agreed";
            if (!look.mayBeExact)
                out << ", never exact";
            if (look.setAside)
                out << ", set aside";
        }
        if (trace.answer == i)
            out << " <- answered";
        out << "\n";
    }
    if (!trace.answer)
        out << "    no look answered\n";
    return out.str();
}

// One query's line for --looks, tab-separated: the set, the condition, the length, the truth
// ("foreign" for audio not in the index) and its start, the outcome (exact, identified, wrong,
// missed, ambiguous, quiet), then every look as name@speed:where:media:seconds:votes/runner-up:
// status, where is T at the truth, P elsewhere in its media, O in another media, - nowhere; '*'
// marks the look that answered.
void WriteLooks(std::ostream& out, const std::string& set, const char* condition, double length,
    const Media* truth, double from, const char* outcome, const recognition::LookTrace& trace)
{
    out << set << '\t' << condition << '\t' << length << '\t' << (truth ? truth->guid : "foreign") << '\t'
        << std::fixed << std::setprecision(2) << from << '\t' << outcome;
    for (std::size_t i = 0; i < trace.looks.size(); ++i) {
        const recognition::TracedLook& look = trace.looks[i];
        out << '\t' << recognition::LookName(look.look) << '@' << std::setprecision(3) << look.speed << ':';
        if (look.look == recognition::Look::SpeedScan) {
            out << "scan";
            for (const auto& [speed, votes] : look.scans)
                out << ' ' << speed << '=' << votes;
        } else {
            const char where = look.mediaGuid.empty()           ? '-'
                : !truth || look.mediaGuid != truth->guid       ? 'O'
                : std::abs(look.seconds - from) <= kRightWithin ? 'T'
                                                                : 'P';
            out << where << ':' << look.mediaGuid << ':' << std::setprecision(2) << look.seconds << ':'
                << look.votes << '/' << look.runnerUpVotes << ':' << look.status;
        }
        if (trace.answer == i)
            out << '*';
    }
    out << std::defaultfloat << '\n';
}

// With `looks`, what the recogniser's looks at the query were.
recognition::JobReport RunJob(Recognizer& recognizer, const std::string& jobId,
    const std::vector<std::uint8_t>& wav, recognition::LookTrace* looks = nullptr)
{
    const auto now = recognition::Clock::now();
    recognizer.CreateJob(jobId, now);
    recognizer.AddChunk(jobId, 0, wav, std::nullopt, now);
    std::optional<recognition::LookTraceRecorder> recorder;
    if (looks)
        recorder.emplace();
    recognition::JobReport report = recognizer.Report(jobId, now);
    if (looks)
        *looks = recorder->trace();
    return report;
}

Outcome Run(Recognizer& recognizer, const std::string& jobId, const std::vector<std::uint8_t>& wav,
    const Media& truth, double from, double heardMedia, bool recordCosts,
    const Explainer* explainer = nullptr, const char* condition = "", double length = 0.0,
    const std::vector<Media>* indexed = nullptr, std::ostream* looksOut = nullptr,
    const std::string& setName = "")
{
    const double expectedTime = from + heardMedia;
    const double elsewhere
        = truth.envelope ? truth.envelope->LikenessElsewhere(from, heardMedia, kRightWithin) : 0.0;
    const bool ambiguous = elsewhere >= kRepeatLikeness;
    const std::vector<float> clean = truth.source(from, heardMedia);
    const bool quiet = 10.0 * std::log10(eval::Power(clean) + 1e-30) < kQuietDbfs;
    Outcome outcome;
    std::optional<recognition::MatchCostRecorder> recorder;
    if (recordCosts)
        recorder.emplace();
    recognition::LookTrace looks;
    const auto start = std::chrono::steady_clock::now();
    const recognition::JobReport report
        = RunJob(recognizer, jobId, wav, explainer || looksOut ? &looks : nullptr);
    outcome.totalMs = Seconds(std::chrono::steady_clock::now() - start).count() * 1000.0;
    if (recorder)
        outcome.costs = recorder->costs();
    outcome.ambiguous = ambiguous;
    outcome.quiet = quiet;
    if (report.status > 0 && !report.results.empty()) {
        outcome.timeError = std::abs(report.results.front().time - expectedTime);
        const recognition::MediaMatch& best = report.results.front();
        const bool sameMedia = best.mediaGuid == truth.guid;
        const bool right = sameMedia && outcome.timeError <= kRightWithin;
        outcome.identified = right;
        outcome.exact = right && report.status == 11;
        outcome.otherMedia = !sameMedia;
        outcome.falseExact = !right && report.status == 11;
        // Where a wrong answer puts the passage, how alike it sounds there: in its own media a
        // literal repeat is no false exact; in another, only the line printed says so.
        const Media* answered = sameMedia ? &truth : indexed ? Find(*indexed, best.mediaGuid) : nullptr;
        if (!right && answered && (sameMedia ? truth.envelope != nullptr : outcome.falseExact))
            outcome.likeness = StretchLikeness(truth, from, *answered, best.time - heardMedia, heardMedia);
        outcome.repeat = sameMedia && outcome.likeness >= kRepeatLikeness;
        if (outcome.falseExact)
            std::cerr << "false exact match: " << truth.guid << " at " << expectedTime << " s answered as "
                      << best.mediaGuid << " at " << best.time << " s"
                      << (outcome.repeat ? " (a literal repeat)" : "") << ", likeness " << outcome.likeness
                      << "\n";
    }
    const bool explained = explainer && !outcome.ambiguous && !outcome.quiet && !outcome.exact;
    if (explainer && !outcome.identified && !outcome.ambiguous && !outcome.quiet) {
        const bool wrongPlace = report.status > 0 && !report.results.empty() && !outcome.otherMedia;
        explainer->Explain(condition, length, wav, truth, from, report,
            wrongPlace ? std::optional(report.results.front().time - heardMedia) : std::nullopt, clean);
    }
    if (explainer && report.status > 0 && !outcome.identified && !outcome.ambiguous && !outcome.quiet) {
        std::ostringstream what;
        what << std::fixed << std::setprecision(1) << "wrong place " << condition << ", " << length << " s, "
             << truth.guid << " at " << from << " s, status " << report.status << std::setprecision(2)
             << ", likeness " << outcome.likeness;
        explainer->WhyNotExact(what.str().c_str(), wav,
            std::pair(report.results.front().mediaGuid, report.results.front().time - heardMedia));
    }
    if (explainer && outcome.identified && !outcome.exact && !outcome.ambiguous && !outcome.quiet) {
        std::ostringstream what;
        what << std::fixed << std::setprecision(1) << "not exact " << condition << ", " << length << " s, "
             << truth.guid << " at " << from << " s, status " << report.status;
        outcome.notExact = explainer->WhyNotExact(what.str().c_str(), wav);
    }
    if (explained)
        std::cerr << LooksTaken(looks);
    if (looksOut) {
        const char* what = outcome.ambiguous ? "ambiguous"
            : outcome.quiet                  ? "quiet"
            : outcome.exact                  ? "exact"
            : outcome.identified             ? "identified"
            : outcome.falseExact             ? "wrong-exact"
            : report.status > 0              ? "wrong"
                                             : "missed";
        WriteLooks(*looksOut, setName, condition, length, &truth, from, what, looks);
    }
    return outcome;
}

// Takes values by copy, since it sorts them. No interpolation: of 200 values, p = 0.95 picks index
// 190, and of 50 values, p = 0.5 picks index 25, the upper of the two middle ones. The cap at size
// - 1 keeps p = 1 in range. An empty list gives NAN, which the table prints as such.
double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::min<double>(
        static_cast<double>(values.size()) - 1, std::floor(p * static_cast<double>(values.size()))));
    return values[at];
}

// Ingest speed on one thread, as a multiple of real time: at the app's rate (a WAV file) and at
// the analysis rate (how the demo soundtracks go in).
double IngestSpeed(const fs::path& dir, int rate)
{
    // A database per rate, so neither run finds the other's "speed" media and the main index stays
    // as it was.
    Recognizer recognizer((dir / ("speed-" + std::to_string(rate) + ".db")).string());
    constexpr double seconds = 600.0;
    // The seed is fixed, so --seed does not change what is ingested here. Rendering ends before
    // the clock starts.
    const auto audio = demo::Soundtrack(12345).Render(0.0, seconds, rate);
    const auto start = std::chrono::steady_clock::now();
    recognizer.IngestSamples("speed", audio, rate);
    // Seconds of audio per second of work: 600 s ingested in 2 s gives 300.
    return seconds / Seconds(std::chrono::steady_clock::now() - start).count();
}

// The database with its write-ahead log, where recent writes wait for a checkpoint.
std::uintmax_t DatabaseBytes(const fs::path& path)
{
    std::uintmax_t bytes = 0;
    for (const char* suffix : { "", "-wal" }) {
        const fs::path file = path.string() + suffix;
        // The log may not exist, and file_size throws for a missing file.
        if (fs::exists(file))
            bytes += fs::file_size(file);
    }
    return bytes;
}

// Fills the recogniser with the set and returns the single-thread ingest speed of real files (as
// a multiple of real time; 0 for the synthetic set, whose speed IngestSpeed measures). Synthetic
// soundtracks are rendered at the analysis rate on many threads; real files go in as the WAV
// bytes the service would take, one after another.
double Ingest(Recognizer& recognizer, const EvalSet& set, const Options& options)
{
    double total = 0.0;
    for (const Media& media : set.indexed)
        total += media.seconds;
    std::cerr << set.name << ": ingesting " << set.indexed.size() << " media, " << total / 3600.0 << " h\n";
    if (set.indexed.front().soundtrackSeed) {
        const int rate = recognizer.config().analysisRate;
        InParallel(options.threads, set.indexed.size(), [&](std::size_t i) {
            const Media& media = set.indexed[i];
            if (recognizer.HasMedia(media.guid) && !options.exportDir)
                return;
            const auto audio = demo::Soundtrack(*media.soundtrackSeed).Render(0.0, media.seconds, rate);
            if (options.exportDir)
                WriteFile(*options.exportDir / "index" / (media.guid + ".wav"), recognition::EncodeWav(audio, rate));
            recognizer.IngestSamples(media.guid, audio, rate);
        });
        return 0.0;
    }
    Seconds busy { 0.0 };
    for (const Media& media : set.indexed) {
        if (recognizer.HasMedia(media.guid))
            continue;
        const std::vector<std::uint8_t> bytes = ReadFile(options.audioDir.value() / (media.guid + ".wav"));
        const auto start = std::chrono::steady_clock::now();
        recognizer.IngestWav(media.guid, bytes);
        busy += std::chrono::steady_clock::now() - start;
    }
    return busy.count() > 0.0 ? total / busy.count() : 0.0;
}

struct Cell {
    std::size_t condition { 0 };
    double seconds { 0.0 };
    std::vector<Outcome> outcomes;
};

struct Rates {
    double identified { 0.0 }, exact { 0.0 };
    int falseExact { 0 }, repeats { 0 }, otherMedia { 0 };
    std::size_t ambiguous { 0 }, quiet { 0 };
    std::vector<double> errors, latencies;
};

Rates Summarise(const std::vector<Outcome>& outcomes)
{
    Rates rates;
    for (const Outcome& outcome : outcomes) {
        rates.latencies.push_back(outcome.totalMs);
        if (outcome.quiet) {
            ++rates.quiet;
            continue;
        }
        if (outcome.ambiguous) {
            ++rates.ambiguous;
            continue;
        }
        rates.identified += outcome.identified;
        rates.exact += outcome.exact;
        rates.falseExact += outcome.falseExact && !outcome.repeat;
        rates.repeats += outcome.repeat;
        rates.otherMedia += outcome.otherMedia;
        if (outcome.identified)
            rates.errors.push_back(outcome.timeError);
    }
    const double n
        = std::max<double>(1.0, static_cast<double>(outcomes.size() - rates.ambiguous - rates.quiet));
    rates.identified *= 100.0 / n;
    rates.exact *= 100.0 / n;
    return rates;
}

// Where queries spent their time: for each look, how many of the queries took it and, over
// those, the mean milliseconds of each stage and the mean postings and offsets.
void PrintCosts(const std::string& title, const std::vector<Outcome>& outcomes)
{
    if (outcomes.empty())
        return;
    const auto n = static_cast<double>(outcomes.size());
    double totalMs = 0.0, fingerprintMs = 0.0;
    for (const Outcome& outcome : outcomes) {
        totalMs += outcome.totalMs;
        fingerprintMs += outcome.costs.fingerprintMs;
    }
    std::printf("\n%s: %zu queries, %.2f ms a query, fingerprint %.2f ms\n", title.c_str(), outcomes.size(),
        totalMs / n, fingerprintMs / n);
    std::printf("  %-12s %6s %6s %8s %7s %7s %7s %7s %7s %7s %9s %9s\n", "look", "taken", "runs", "ms/query",
        "pairing", "lookup", "gather", "count", "rank", "decide", "postings", "offsets");
    for (std::size_t look = 0; look < recognition::kLookCount; ++look) {
        recognition::LookCosts sum;
        int taken = 0;
        for (const Outcome& outcome : outcomes)
            if (outcome.costs.looks[look].looks > 0) {
                sum += outcome.costs.looks[look];
                ++taken;
            }
        if (taken == 0)
            continue;
        const double t = taken;
        std::printf("  %-12s %6d %6.1f %8.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %9.0f %9.0f\n",
            recognition::LookName(static_cast<recognition::Look>(look)), taken, sum.looks / t, sum.Ms() / t,
            sum.queryMs / t, sum.lookupMs / t, sum.gatherMs / t, sum.countMs / t, sum.rankMs / t,
            sum.decideMs / t, static_cast<double>(sum.postings) / t, static_cast<double>(sum.offsets) / t);
    }
}

std::string DirectoryName(const fs::path& dir)
{
    return (dir.has_filename() ? dir : dir.parent_path()).filename().string();
}

void Measure(const EvalSet& set, const Options& options, const fs::path& work, const std::vector<float>& speech)
{
    const bool synthetic = set.indexed.front().soundtrackSeed.has_value();
    const fs::path database = options.keepDir ? *options.keepDir
            / (synthetic ? "synthetic-" + std::to_string(std::lround(options.hours * 3600.0)) + "s.db"
                         : "real-" + DirectoryName(*options.audioDir) + ".db")
                                              : work / (synthetic ? "synthetic.db" : "real.db");
    Recognizer recognizer(database.string(), options.config);
    const auto ingestStart = std::chrono::steady_clock::now();
    const double realIngestSpeed = Ingest(recognizer, set, options);
    const double ingestWall = Seconds(std::chrono::steady_clock::now() - ingestStart).count();
    const recognition::IndexStats stats = recognizer.Stats();
    const std::unique_ptr<Explainer> explainer
        = options.explain ? std::make_unique<Explainer>(set, options.config) : nullptr;

    std::mt19937_64 random(options.seed);
    const Scene scene { &speech, &set.foreign };
    std::ofstream manifest;
    const bool exporting = options.exportDir && set.indexed.front().soundtrackSeed;
    if (exporting) {
        fs::create_directories(*options.exportDir / "queries");
        manifest.open(*options.exportDir / "queries.csv");
        manifest << "file,media_guid,from_seconds,seconds,condition,in_index\n" << std::fixed << std::setprecision(3);
    }
    std::ofstream looksOut;
    if (options.looksFile)
        looksOut.open(*options.looksFile, std::ios::app);
    std::ostream* looksLog = options.looksFile ? &looksOut : nullptr;
    std::vector<Cell> cells;
    int jobNumber = 0;
    for (std::size_t c = 0; c < kConditions.size(); ++c) {
        const Condition& condition = kConditions[c];
        if (!Selected(options, condition))
            continue;
        for (double length : kQueryLengths) {
            Cell cell { c, length, {} };
            std::vector<std::size_t> candidates;
            for (std::size_t m = 0; m < set.indexed.size(); ++m)
                if (set.indexed[m].seconds > length * condition.speed + 1.0)
                    candidates.push_back(m);
            for (int q = 0; q < options.queries && !candidates.empty(); ++q) {
                const Media& media
                    = set.indexed[candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random)]];
                const double heardMedia = length * condition.speed; // media seconds the clip covers
                const double from = std::uniform_real_distribution<double>(0.0, media.seconds - heardMedia)(random);
                const auto wav
                    = recognition::EncodeWav(Degrade(media, from, length, condition, scene, random), kQueryRate);
                if (exporting) {
                    const std::string name = "q" + std::to_string(jobNumber) + ".wav";
                    WriteFile(*options.exportDir / "queries" / name, wav);
                    manifest << name << ',' << media.guid << ',' << from << ',' << length << ",\"" << condition.name
                             << "\",1\n";
                }
                cell.outcomes.push_back(Run(recognizer, "job-" + std::to_string(jobNumber++), wav, media,
                    from, heardMedia, options.costs, explainer.get(), condition.name, length, &set.indexed,
                    looksLog, set.name));
            }
            cells.push_back(std::move(cell));
        }
    }

    // Foreign audio: recordings that were never ingested, through every condition in turn, and
    // every tenth query pink noise alone.
    // A recording left out may hold the same music as one indexed (game soundtracks remake
    // their themes): an exact match where the two sound the same is counted apart.
    int foreignExact = 0, foreignCandidates = 0, noiseExact = 0, foreignSame = 0;
    for (int q = 0; q < options.foreign; ++q) {
        const double length = kQueryLengths[static_cast<std::size_t>(q) % kQueryLengths.size()];
        std::vector<float> audio;
        const Condition& condition = kConditions[static_cast<std::size_t>(q / 3) % kConditions.size()];
        const Media* media = nullptr;
        double from = 0.0;
        if (q % 10 == 9)
            audio = demo::PinkNoise(static_cast<std::size_t>(length * kQueryRate), 0.2, random());
        else {
            media
                = &set.foreign[std::uniform_int_distribution<std::size_t>(0, set.foreign.size() - 1)(random)];
            const double span = std::max(0.0, media->seconds - length * condition.speed);
            const Scene foreignScene { &speech, &set.foreign };
            from = std::uniform_real_distribution<double>(0.0, span)(random);
            audio = Degrade(*media, from, length, condition, foreignScene, random);
        }
        const auto wav = recognition::EncodeWav(audio, kQueryRate);
        recognition::LookTrace looks;
        const auto report = RunJob(
            recognizer, "foreign-job-" + std::to_string(q), wav, explainer || looksLog ? &looks : nullptr);
        if (looksLog)
            WriteLooks(*looksLog, set.name, media ? condition.name : "pink noise", length, nullptr, from,
                report.status == 11     ? "foreign-exact"
                    : report.status > 0 ? "foreign-candidate"
                                        : "foreign-none",
                looks);
        if (explainer && report.status > 0) {
            std::ostringstream what;
            what << std::fixed << std::setprecision(1) << "foreign " << length << " s, "
                 << (media ? condition.name : "pink noise") << (media ? ", " + media->guid : std::string())
                 << ", status " << report.status;
            explainer->WhyNotExact(what.str().c_str(), wav);
            std::cerr << LooksTaken(looks);
        }
        if (report.status == 11) {
            const recognition::MediaMatch& best = report.results.front();
            const double heard = length * condition.speed;
            const Media* answered = Find(set.indexed, best.mediaGuid);
            const double likeness = media && answered
                ? StretchLikeness(*media, from, *answered, best.time - heard, heard)
                : 0.0;
            const bool same = likeness >= kRepeatLikeness;
            (same ? foreignSame : q % 10 == 9 ? noiseExact : foreignExact)++;
            std::cerr << "exact match on foreign audio (" << length << " s, "
                      << (media ? condition.name : "pink noise")
                      << (media ? ", " + media->guid + " at " + std::to_string(from) + " s" : std::string())
                      << "): " << best.mediaGuid << " at " << best.time << " s, likeness " << likeness
                      << (same ? ", which sounds the same" : "") << "\n";
        }
        if (report.status > 0)
            ++foreignCandidates;
    }

    const double hours = stats.audioSeconds / 3600.0;
    std::printf("\n=== %s\n", set.name.c_str());
    std::printf("index: %zu media, %.2f h, %zu landmarks, %.2f MB in memory (%.2f MB per hour), database "
                "%.2f MB per hour\n",
        stats.mediaCount, hours, stats.landmarkCount, stats.memoryBytes / 1e6, stats.memoryBytes / 1e6 / hours,
        static_cast<double>(DatabaseBytes(database)) / 1e6 / hours);
    if (realIngestSpeed > 0.0)
        std::printf("ingest of the WAV files (one thread): %.0fx real time\n", realIngestSpeed);
    else
        std::printf("index built in %.1f s on %d threads\n", ingestWall, options.threads);
    std::printf(
        "queries per cell: %d; identified = best candidate right within %.1f s; exact = that at status 11.\n"
        "Rates leave out the ambiguous queries (amb.: the passage plays again elsewhere in its recording)\n"
        "and the quiet ones (quiet: the passage is below %.0f dBFS, under what a phone hears);\n"
        "repeat = answered at such a place, not a false exact; other = another media first\n\n",
        options.queries, kRightWithin, kQuietDbfs);
    std::printf("%-17s", "condition");
    for (double length : kQueryLengths)
        std::printf(" %8.0f s id / exact", length);
    std::printf(" %5s %5s %11s %7s %7s %10s %12s %9s\n", "amb.", "quiet", "false exact", "repeat", "other",
        "t.err p95", "latency med", "p95");
    for (std::size_t c = 0; c < kConditions.size(); ++c) {
        if (!Selected(options, kConditions[c]))
            continue;
        std::printf("%-17s", kConditions[c].name);
        std::vector<Outcome> row;
        for (const Cell& cell : cells) {
            if (cell.condition != c)
                continue;
            const Rates rates = Summarise(cell.outcomes);
            std::printf("   %6.1f %% / %5.1f %%", rates.identified, rates.exact);
            row.insert(row.end(), cell.outcomes.begin(), cell.outcomes.end());
        }
        const Rates all = Summarise(row);
        std::printf(" %5zu %5zu %11d %7d %7d %8.3f s %9.2f ms %6.2f ms\n", all.ambiguous, all.quiet,
            all.falseExact, all.repeats, all.otherMedia, Percentile(all.errors, 0.95),
            Percentile(all.latencies, 0.5), Percentile(all.latencies, 0.95));
    }
    if (explainer) {
        std::printf("\nwhy identified queries were not exact, per condition and query length:\n");
        for (const Cell& cell : cells) {
            std::map<std::string, int> reasons;
            for (const Outcome& outcome : cell.outcomes)
                if (!outcome.notExact.empty())
                    ++reasons[outcome.notExact];
            for (const auto& [reason, count] : reasons)
                std::printf("  %-17s %4.0f s  %3d  %s\n", kConditions[cell.condition].name, cell.seconds,
                    count, reason.c_str());
        }
    }
    std::vector<Outcome> fiveSeconds;
    for (const Cell& cell : cells)
        if (cell.seconds == 5.0)
            fiveSeconds.insert(fiveSeconds.end(), cell.outcomes.begin(), cell.outcomes.end());
    const Rates five = Summarise(fiveSeconds);
    std::printf("5 s queries, every condition: latency median %.2f ms, p95 %.2f ms\n", Percentile(five.latencies, 0.5),
        Percentile(five.latencies, 0.95));
    if (options.costs) {
        for (const Cell& cell : cells)
            if (cell.seconds == 5.0)
                PrintCosts(std::string("5 s ") + kConditions[cell.condition].name, cell.outcomes);
        // The p95's own queries: those at or above it.
        const double p95 = Percentile(five.latencies, 0.95);
        std::vector<Outcome> slowest;
        std::copy_if(fiveSeconds.begin(), fiveSeconds.end(), std::back_inserter(slowest),
            [&](const Outcome& outcome) { return outcome.totalMs >= p95; });
        PrintCosts("5 s, the slowest 5 % (every condition)", slowest);
    }
    std::printf("foreign audio: %d queries (3/5/10 s through every condition, every tenth pink noise alone): "
                "%d false "
                "exact on recordings, %d on noise, %d with candidates (status > 0); %d exact where an "
                "indexed recording plays "
                "the same music\n",
        options.foreign, foreignExact, noiseExact, foreignCandidates, foreignSame);
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    const fs::path work = fs::temp_directory_path() / ("recognition_eval_" + std::to_string(::getpid()));
    // A run that was stopped leaves its directory behind, and a later run given the same pid
    // would load that run's index along with its own.
    fs::remove_all(work);
    fs::create_directories(work);
    if (options.keepDir)
        fs::create_directories(*options.keepDir);
    if (options.exportDir)
        fs::create_directories(*options.exportDir / "index");

    std::vector<float> speech;
    try {
        speech = eval::SpeechReel(kQueryRate, work);
    } catch (const std::exception& error) {
        std::cerr << error.what() << " (scripts/eval-setup.sh installs it)\n";
        return 1;
    }
    if (options.synthetic)
        Measure(SyntheticSet(options), options, work, speech);
    if (options.audioDir)
        Measure(RealSet(*options.audioDir, options.threads), options, work, speech);

    // Fingerprinting alone for a 5 s query, to split the latency into extraction and matching.
    std::vector<double> extractMs;
    const recognition::RecognitionConfig config;
    {
        const recognition::Fingerprinter fingerprinter(config);
        const auto audio = demo::Soundtrack(777).Render(100.0, 5.0, kQueryRate);
        for (int i = 0; i < 50; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const auto fingerprint = fingerprinter.Make(audio, kQueryRate);
            extractMs.push_back(Seconds(std::chrono::steady_clock::now() - start).count() * 1000.0);
            if (fingerprint.landmarks.empty())
                std::cerr << "no landmarks in a 5 s query\n";
        }
    }
    std::printf("\ningest of synthetic audio (one thread): %.0fx real time at %d Hz, %.0fx at %d Hz\n",
        IngestSpeed(work, kQueryRate), kQueryRate, IngestSpeed(work, config.analysisRate), config.analysisRate);
    std::printf("5 s query fingerprint: median %.2f ms; latency = decoding, fingerprinting and matching one query "
                "through a job (one thread)\n",
        Percentile(extractMs, 0.5));

    fs::remove_all(work);
    return 0;
}
