// Measures the recogniser on synthetic soundtracks: identification and exact-match rates per
// query length and noise level, false exact matches on foreign audio, time error, latency,
// ingest speed and index size. Prints one table.
//
//   recognition_eval --quick                      seconds: the demo catalogue alone, few queries
//   recognition_eval --hours 100 --queries 200    the full measurement
//   recognition_eval --export DIR                 also writes the index audio and queries as WAV
#include "service/demo/DemoCatalogue.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Fingerprinter.h"
#include "service/recognition/Recognizer.h"
#include "service/recognition/Wav.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace service;
using recognition::Recognizer;
using Seconds = std::chrono::duration<double>;

namespace {

// Builds an index of synthetic soundtracks in a temporary database, asks it for excerpts whose
// answer is known, and prints how often and how fast it finds them. Parse fills the options,
// MakeCatalogue lists the media, and main renders and ingests them on several threads before it
// asks anything. Queries then run one at a time through Run, which times a job and grades its
// report into an Outcome; main gathers these per length and noise level. A soundtrack is rendered
// again from its seed whenever it is needed, so index and query audio can be made separately.
struct Options {
    double hours { 2.0 };
    int queries { 200 }; // per query length and noise level
    int foreign { 1000 }; // queries of audio that is not in the index
    int threads { 8 }; // for rendering and ingesting the index, not for what is timed
    unsigned seed { 1 };
    double mediaMinutes { 0.0 }; // extra media beyond the demo catalogue; 0: films and episodes
                                 // of their usual lengths
    std::optional<fs::path> exportDir;
};

// Lengths of the media in the index: films and episodes.
constexpr double kFilmSeconds = 95 * 60.0;
constexpr double kEpisodeSeconds = 42 * 60.0;
constexpr int kQueryRate = 44100; // what the app's microphone records
// Whole seconds, because the table prints them cast to int. The closing text about foreign audio
// spells out 3/5/10 s by hand and has to follow a change here.
const std::vector<double> kQueryLengths { 3.0, 5.0, 10.0 };
// In dB; nullopt adds no noise. At 0 dB noise and music have equal power, at -5 dB the noise is
// the stronger. With three lengths this makes 12 cells, so 200 queries per cell means 2400 in all.
const std::vector<std::optional<double>> kNoiseLevels { std::nullopt, 10.0, 0.0, -5.0 };
constexpr double kForeignSnr = 10.0; // foreign queries: clean enough to produce many landmarks

struct Media {
    std::string guid;
    std::uint64_t seed { 0 };
    double seconds { 0.0 };
};

struct Query {
    // Index into the catalogue vector.
    std::size_t media { 0 };
    double from { 0.0 };
    double seconds { 0.0 };
    std::optional<double> snr;
    std::uint64_t noiseSeed { 0 };
};

struct Outcome {
    bool identified { false }; // best candidate is the right media
    bool exact { false }; // status 11 on the right media
    bool falseExact { false }; // status 11 on another media
    // Seconds between reported and expected position. Run also fills it for a wrong media, so read
    // it only when identified is set.
    double timeError { 0.0 };
    double totalMs { 0.0 };
};

// Options apply from left to right: "--quick --queries 50" runs 50 queries per cell, "--queries 50
// --quick" runs 30.
Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop's own increment
        // then steps past the value.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--quick") {
            options.hours = 0.0; // the demo catalogue alone
            options.queries = 30;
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
        else if (arg == "--export")
            options.exportDir = fs::path(value());
        else {
            std::cerr
                << "usage: recognition_eval [--quick] [--hours H] [--queries N] [--foreign N] [--threads T]"
                   " [--media-minutes M] [--seed S] [--export DIR]\n";
            // --help has no branch of its own: it lands here with the unknown options and differs
            // only in its exit code.
            std::exit(arg == "--help" ? 0 : 2);
        }
    }
    return options;
}

// The demo catalogue's soundtracks, then synthetic films and episodes up to the hours asked for.
std::vector<Media> MakeCatalogue(double hours, double mediaMinutes)
{
    std::vector<Media> media;
    double total = 0.0;
    for (const auto& soundtrack : demo::BuildDemoCatalogue(demo::DemoCatalogueConfig {}).soundtracks) {
        media.push_back({ soundtrack.mediaGuid, soundtrack.seed, soundtrack.seconds });
        total += soundtrack.seconds;
    }
    // With 0 hours the condition fails at once and only the demo catalogue remains. Its length
    // counts towards the hours asked for.
    for (int n = 0; total < hours * 3600.0; ++n) {
        // The usual pattern is one film and two episodes, 95 + 42 + 42 = 179 minutes per round.
        const double usual = mediaMinutes > 0.0 ? mediaMinutes * 60.0
            : n % 3 == 0                        ? kFilmSeconds
                                                : kEpisodeSeconds;
        // The last media is cut to what is still missing plus 60 s: with 10 s to go it lasts 70 s.
        // The extra minute keeps a cut media longer than the longest query, and the total passes
        // the target by at most 60 s.
        const double seconds = std::min(usual, hours * 3600.0 - total + 60.0);
        const std::string guid = "eval-media-" + std::to_string(n);
        media.push_back({ guid, demo::SoundtrackSeed(guid), seconds });
        total += seconds;
    }
    return media;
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

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Renders at the query rate while the index is rendered at the analysis rate, so a match has to
// survive the difference between the two.
std::vector<float> RenderQuery(const Query& query, const Media& media)
{
    std::vector<float> audio = demo::Soundtrack(media.seed).Render(query.from, query.seconds, kQueryRate);
    if (query.snr)
        audio = demo::MixPinkNoise(audio, *query.snr, query.noiseSeed);
    return audio;
}

// Sends one query through a job of its own and grades the answer against truth. Only the best
// candidate counts: the right media in second place is a miss. jobId must be new for each call.
// Without a candidate the outcome keeps its false flags and carries only the latency.
Outcome Run(Recognizer& recognizer, const std::string& jobId, const std::vector<std::uint8_t>& wav,
    const std::string& truth, double expectedTime)
{
    const auto now = recognition::Clock::now();
    // Timing starts with the WAV already encoded, so rendering and encoding the query stay out of
    // the latency.
    const auto start = std::chrono::steady_clock::now();
    recognizer.CreateJob(jobId, now);
    recognizer.AddChunk(jobId, 0, wav, std::nullopt, now);
    const recognition::JobReport report = recognizer.Report(jobId, now);
    Outcome outcome;
    outcome.totalMs = Seconds(std::chrono::steady_clock::now() - start).count() * 1000.0;
    if (report.status > 0 && !report.results.empty()) {
        const bool right = report.results.front().mediaGuid == truth;
        outcome.identified = right;
        outcome.exact = right && report.status == 11;
        outcome.falseExact = !right && report.status == 11;
        // expectedTime is the end of the excerpt, not its start: a 5 s query taken from 100 s
        // should be reported at 105 s.
        outcome.timeError = std::abs(report.results.front().time - expectedTime);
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

std::string SnrName(const std::optional<double>& snr)
{
    return snr ? std::to_string(static_cast<int>(*snr)) + " dB" : "clean";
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

} // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    // The process id keeps runs that overlap from sharing a database.
    const fs::path work = fs::temp_directory_path() / ("recognition_eval_" + std::to_string(::getpid()));
    fs::create_directories(work);
    if (options.exportDir)
        fs::create_directories(*options.exportDir / "index");

    const std::vector<Media> catalogue = MakeCatalogue(options.hours, options.mediaMinutes);
    double indexSeconds = 0.0;
    for (const Media& media : catalogue)
        indexSeconds += media.seconds;

    Recognizer recognizer((work / "index.db").string());
    const int analysisRate = recognizer.config().analysisRate;
    std::cerr << "ingesting " << catalogue.size() << " media, " << indexSeconds / 3600.0 << " h\n";
    const auto ingestStart = std::chrono::steady_clock::now();
    InParallel(options.threads, catalogue.size(), [&](std::size_t i) {
        // Rendering inside the worker means each thread holds one soundtrack at a time, instead of
        // the whole catalogue being in memory at once.
        const auto audio
            = demo::Soundtrack(catalogue[i].seed).Render(0.0, catalogue[i].seconds, analysisRate);
        if (options.exportDir)
            WriteFile(*options.exportDir / "index" / (catalogue[i].guid + ".wav"),
                recognition::EncodeWav(audio, analysisRate));
        recognizer.IngestSamples(catalogue[i].guid, audio, analysisRate);
    });
    const recognition::IndexStats stats = recognizer.Stats();
    // Includes rendering, and writing the WAV files under --export, so this is the time to build
    // the index and not a pure ingest speed. IngestSpeed measures that.
    const double ingestWall = Seconds(std::chrono::steady_clock::now() - ingestStart).count();

    // Queries: random media and positions, for every length and noise level.
    std::mt19937_64 random(options.seed);
    struct Cell {
        double seconds;
        std::optional<double> snr;
        std::vector<Outcome> outcomes;
    };
    std::vector<Cell> cells;
    // Stays closed without --export; each write to it is behind the same check.
    std::ofstream manifest;
    if (options.exportDir) {
        fs::create_directories(*options.exportDir / "queries");
        manifest.open(*options.exportDir / "queries.csv");
        manifest << "file,media_guid,from_seconds,seconds,snr_db,in_index\n"
                 << std::fixed << std::setprecision(3);
    }
    // Runs on across the cells, which keeps job ids and exported file names unique.
    int jobNumber = 0;
    for (double length : kQueryLengths) {
        for (const auto& snr : kNoiseLevels) {
            Cell cell { length, snr, {} };
            for (int q = 0; q < options.queries; ++q) {
                Query query;
                query.media = std::uniform_int_distribution<std::size_t>(0, catalogue.size() - 1)(random);
                // Ending the range at the media's length minus the query's keeps the excerpt
                // inside the soundtrack. It needs media at least as long as the longest query.
                query.from = std::uniform_real_distribution<double>(
                    0.0, catalogue[query.media].seconds - length)(random);
                query.seconds = length;
                query.snr = snr;
                // Drawn for clean queries too, so the sequence of draws does not depend on the
                // noise level.
                query.noiseSeed = random();
                const std::string& guid = catalogue[query.media].guid;
                const auto wav
                    = recognition::EncodeWav(RenderQuery(query, catalogue[query.media]), kQueryRate);
                if (options.exportDir) {
                    // jobNumber goes up only in the call to Run below, so q17.wav is the audio of
                    // job-17.
                    const std::string name = "q" + std::to_string(jobNumber) + ".wav";
                    WriteFile(*options.exportDir / "queries" / name, wav);
                    manifest << name << ',' << guid << ',' << query.from << ',' << length << ',';
                    // A clean query leaves the SNR column empty.
                    if (snr)
                        manifest << *snr;
                    manifest << ",1\n";
                }
                cell.outcomes.push_back(
                    Run(recognizer, "job-" + std::to_string(jobNumber++), wav, guid, query.from + length));
            }
            cells.push_back(std::move(cell));
        }
    }

    // Foreign audio: soundtracks that were never ingested, and pink noise alone.
    int foreignExact = 0, foreignCandidates = 0, noiseExact = 0;
    std::vector<double> foreignMs;
    for (int q = 0; q < options.foreign; ++q) {
        const std::string guid = "foreign-" + std::to_string(q);
        // The lengths take turns. The noise queries 9, 19 and 29 fall on 3, 5 and 10 s, so they
        // cover every length as well.
        const double length = kQueryLengths[static_cast<std::size_t>(q) % kQueryLengths.size()];
        std::vector<float> audio;
        // With 1000 foreign queries, 100 are noise alone and 900 are music.
        if (q % 10 == 9)
            audio = demo::PinkNoise(static_cast<std::size_t>(length * kQueryRate), 0.2, random());
        else
            audio = demo::MixPinkNoise(
                demo::Soundtrack(demo::SoundtrackSeed(guid))
                    .Render(std::uniform_real_distribution<double>(0.0, 3000.0)(random), length, kQueryRate),
                kForeignSnr, random());
        const auto wav = recognition::EncodeWav(audio, kQueryRate);
        if (options.exportDir) {
            const std::string name = "f" + std::to_string(q) + ".wav";
            WriteFile(*options.exportDir / "queries" / name, wav);
            // Same six columns as above, with no media guid and in_index 0.
            manifest << name << ",," << 0 << ',' << length << ',' << ",0\n";
        }
        const std::string jobId = "foreign-job-" + std::to_string(q);
        const auto now = recognition::Clock::now();
        recognizer.CreateJob(jobId, now);
        recognizer.AddChunk(jobId, 0, wav, std::nullopt, now);
        const auto report = recognizer.Report(jobId, now);
        // The conditional yields the counter itself, so the increment lands on the one chosen.
        if (report.status == 11)
            (q % 10 == 9 ? noiseExact : foreignExact)++;
        // Counts every answer with a candidate, the exact ones included, for music and noise
        // together.
        if (report.status > 0)
            ++foreignCandidates;
    }

    // Fingerprinting alone for a 5 s query, to split the latency into extraction and matching.
    std::vector<double> extractMs;
    {
        const recognition::Fingerprinter fingerprinter(recognizer.config());
        const auto audio = demo::Soundtrack(777).Render(100.0, 5.0, kQueryRate);
        for (int i = 0; i < 50; ++i) {
            const auto start = std::chrono::steady_clock::now();
            // Make gets samples, not a WAV file, so decoding is not part of this figure although
            // it is part of the query latency.
            const auto fingerprint = fingerprinter.Make(audio, kQueryRate);
            extractMs.push_back(Seconds(std::chrono::steady_clock::now() - start).count() * 1000.0);
            if (fingerprint.landmarks.empty())
                std::cerr << "no landmarks in a 5 s query\n";
        }
    }
    const double speedAtQueryRate = IngestSpeed(work, kQueryRate);
    const double speedAtAnalysisRate = IngestSpeed(work, analysisRate);

    std::printf("\nindex: %zu media, %.2f h, %zu landmarks, %.2f MB in memory (%.2f MB per hour), database "
                "%.2f MB per hour\n",
        stats.mediaCount, stats.audioSeconds / 3600.0, stats.landmarkCount, stats.memoryBytes / 1e6,
        stats.memoryBytes / 1e6 / (stats.audioSeconds / 3600.0),
        static_cast<double>(DatabaseBytes(work / "index.db")) / 1e6 / (stats.audioSeconds / 3600.0));
    std::printf("ingest (one thread): %.0fx real time at %d Hz, %.0fx at %d Hz; index built in %.1f s on %d "
                "threads\n",
        speedAtQueryRate, kQueryRate, speedAtAnalysisRate, analysisRate, ingestWall, options.threads);
    std::printf("queries per cell: %d; 5 s query fingerprint: median %.2f ms\n\n", options.queries,
        Percentile(extractMs, 0.5));
    // Column widths match the row format below with its units: "%10.1f%%" fills 11 characters, as
    // does "%8.2f ms".
    std::printf("%-7s %-6s %11s %8s %11s %13s %10s %11s %10s\n", "length", "noise", "identified", "exact",
        "false exact", "t.err median", "t.err p95", "latency med", "p95");
    for (const Cell& cell : cells) {
        std::vector<double> errors, latencies;
        int identified = 0, exact = 0, falseExact = 0;
        for (const Outcome& outcome : cell.outcomes) {
            identified += outcome.identified;
            exact += outcome.exact;
            falseExact += outcome.falseExact;
            // Time errors come from identified queries only, since a position in the wrong media
            // says nothing about accuracy. Latencies come from all.
            if (outcome.identified)
                errors.push_back(outcome.timeError);
            latencies.push_back(outcome.totalMs);
        }
        // A double, so the rates below are not integer divisions: 188 of 200 gives 94.0%.
        const double n = static_cast<double>(cell.outcomes.size());
        std::printf("%-7s %-6s %10.1f%% %7.1f%% %11d %11.3f s %8.3f s %8.2f ms %7.2f ms\n",
            (std::to_string(static_cast<int>(cell.seconds)) + " s").c_str(), SnrName(cell.snr).c_str(),
            100.0 * identified / n, 100.0 * exact / n, falseExact, Percentile(errors, 0.5),
            Percentile(errors, 0.95), Percentile(latencies, 0.5), Percentile(latencies, 0.95));
    }
    std::printf("\nforeign audio: %d queries (3/5/10 s; music at %.0f dB SNR, every tenth pink noise alone): "
                "%d false exact on "
                "music, %d on noise, %d with candidates (status > 0)\n",
        options.foreign, kForeignSnr, foreignExact, noiseExact, foreignCandidates);
    std::printf("latency = decoding, fingerprinting and matching one query through a job (one thread)\n");

    fs::remove_all(work);
    return 0;
}
