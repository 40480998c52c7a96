// Where ingest time goes: each stage of fingerprinting a minute of 44.1 kHz audio on one thread,
// the whole chain, and the whole path a WAV file takes into the recogniser (decoding, the chain,
// storing and indexing); and what a 5 s query's fingerprint costs. Items per second are seconds
// of audio per second, so an items_per_second of 2000 is ingest at 2000x real time.
//
//   bench_fingerprint                       every stage
//   bench_fingerprint --benchmark_filter='Chain|WavFile'
//   bench_fingerprint --benchmark_filter=Query   a 5 s query without (0) and with (1) the dense look
#include "service/demo/Soundtrack.h"
#include "service/recognition/Fingerprinter.h"
#include "service/recognition/Landmarks.h"
#include "service/recognition/PeakPicker.h"
#include "service/recognition/Recognizer.h"
#include "service/recognition/Resampler.h"
#include "service/recognition/Spectrum.h"
#include "service/recognition/Wav.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace service;
using namespace service::recognition;

namespace {

constexpr int kFileRate = 44100;
constexpr double kSeconds = 60.0;

const std::vector<float>& Audio(int rate)
{
    static const std::vector<float> file = demo::Soundtrack(12345).Render(0.0, kSeconds, kFileRate);
    static const std::vector<float> analysis
        = demo::Soundtrack(12345).Render(0.0, kSeconds, RecognitionConfig {}.analysisRate);
    return rate == kFileRate ? file : analysis;
}

void Count(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSeconds));
}

void Resample(benchmark::State& state)
{
    const RecognitionConfig config;
    const Resampler resampler(kFileRate, config.analysisRate, config);
    for (auto _ : state)
        benchmark::DoNotOptimize(resampler.Process(Audio(kFileRate)));
    Count(state);
}

void Spectra(benchmark::State& state)
{
    const RecognitionConfig config;
    Spectrum spectrum(config);
    const auto& audio = Audio(config.analysisRate);
    const int frames = Spectrum::FrameCount(audio.size(), config);
    for (auto _ : state)
        benchmark::DoNotOptimize(spectrum.Compute(audio, 0, frames));
    Count(state);
}

void PeaksAndPairs(benchmark::State& state)
{
    const RecognitionConfig config;
    Spectrum spectrum(config);
    const auto& audio = Audio(config.analysisRate);
    const int frames = Spectrum::FrameCount(audio.size(), config);
    const auto spectrogram = spectrum.Compute(audio, 0, frames);
    const PeakPicker picker(config);
    const Landmarks landmarks(config);
    for (auto _ : state)
        benchmark::DoNotOptimize(landmarks.Pair(picker.Pick(spectrogram, 0, frames), 0, frames));
    Count(state);
}

void Chain(benchmark::State& state)
{
    const Fingerprinter fingerprinter { RecognitionConfig {} };
    for (auto _ : state)
        benchmark::DoNotOptimize(fingerprinter.Make(Audio(kFileRate), kFileRate));
    Count(state);
}

// A 5 s query as a chunk is fingerprinted: at the query's density, with its peaks kept, and
// with (1) or without (0) the dense look's peaks.
void Query(benchmark::State& state)
{
    RecognitionConfig config;
    config.peaksPerSecond = config.queryPeaksPerSecond;
    config.fanOut = config.queryFanOut;
    if (state.range(0) == 0)
        config.denseLookPeaksPerSecond = 0.0;
    const Fingerprinter fingerprinter(config);
    const std::vector<float> query(Audio(kFileRate).begin(), Audio(kFileRate).begin() + 5 * kFileRate);
    for (auto _ : state)
        benchmark::DoNotOptimize(fingerprinter.Make(query, kFileRate, true));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 5));
}

void WavFile(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path database
        = fs::temp_directory_path() / ("bench_fingerprint_" + std::to_string(::getpid()) + ".db");
    const auto wav = EncodeWav(Audio(kFileRate), kFileRate);
    {
        Recognizer recognizer(database.string());
        int media = 0;
        for (auto _ : state)
            recognizer.IngestWav("media-" + std::to_string(media++), wav);
    }
    for (const char* suffix : { "", "-wal", "-shm" })
        fs::remove(database.string() + suffix);
    Count(state);
}

} // namespace

BENCHMARK(Resample)->Unit(benchmark::kMillisecond);
BENCHMARK(Spectra)->Unit(benchmark::kMillisecond);
BENCHMARK(PeaksAndPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(Chain)->Unit(benchmark::kMillisecond);
BENCHMARK(Query)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WavFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
