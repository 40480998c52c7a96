// What cutting one audio chunk costs the frame it happens in: trimming the
// recording, starting the next one and writing the WAV file, against the
// 16.7 ms a frame has at 60 fps ("budget" counters: 1.0 is a whole frame).
#include "app/search/RecordAudio.h"
#include "app/search/SavWav.h"

#include "platform/audio/CurrentMicrophone.h"
#include "platform/audio/FeederMicrophone.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

using quorin::Audio::RecordAudio;
using quorin::Audio::SavWav;

constexpr double frameBudgetSeconds = 1.0 / 60.0;
constexpr int rate = 44100;

std::vector<float> Tone(double seconds)
{
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t n = 0; n < samples.size(); ++n)
        samples[n] = static_cast<float>(
            0.4 * std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(n) / rate));
    return samples;
}

class ChunkBench {
public:
    ChunkBench()
    {
        m_folder = (std::filesystem::temp_directory_path() / "quorin-bench-XXXXXX").string();
        if (!::mkdtemp(m_folder.data()))
            throw std::runtime_error("mkdtemp failed");
        platform::SetCurrentMicrophone(m_feeder);
    }
    ~ChunkBench()
    {
        RecordAudio::m_recordedClip.reset();
        platform::SetCurrentMicrophone(nullptr);
        std::filesystem::remove_all(m_folder);
    }

    platform::FeederMicrophone& feeder() { return *m_feeder; }
    std::string ChunkPath() const { return m_folder + "/temporalAudio0.wav"; }

private:
    std::shared_ptr<platform::FeederMicrophone> m_feeder = std::make_shared<platform::FeederMicrophone>();
    std::string m_folder;
};

void ReportBudget(benchmark::State& state, double measuredSeconds)
{
    const double perCut = measuredSeconds / static_cast<double>(state.iterations());
    state.counters["budget"] = perCut / frameBudgetSeconds;
}

// Cuts a chunk of `state.range(0)` seconds per iteration, as the audio search
// does it (EndRecording, Record), and writes it when asked (Save).
void MeasureCuts(benchmark::State& state, bool writeFile)
{
    ChunkBench bench;
    const auto sound = Tone(static_cast<double>(state.range(0)));
    RecordAudio::Record();
    double measured = 0;
    for (auto _ : state) {
        bench.feeder().Push(sound);
        const auto begin = std::chrono::steady_clock::now();
        const auto clip = RecordAudio::EndRecording();
        RecordAudio::Record();
        if (writeFile)
            SavWav::Save(bench.ChunkPath(), *clip, nullptr);
        measured += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        benchmark::DoNotOptimize(clip->samples());
    }
    ReportBudget(state, measured);
}

// The whole cut: trim, restart and the WAV file.
void CutAndWriteChunk(benchmark::State& state) { MeasureCuts(state, true); }
BENCHMARK(CutAndWriteChunk)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

// The trim and restart alone.
void CutChunk(benchmark::State& state) { MeasureCuts(state, false); }
BENCHMARK(CutChunk)->Arg(3)->Unit(benchmark::kMillisecond);

// The WAV file alone.
void WriteChunk(benchmark::State& state)
{
    ChunkBench bench;
    platform::AudioClip clip("chunk", static_cast<int>(state.range(0)) * rate, 1, rate);
    clip.SetData(Tone(static_cast<double>(state.range(0))), 0);
    double measured = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        SavWav::Save(bench.ChunkPath(), clip, nullptr);
        measured += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    ReportBudget(state, measured);
}
BENCHMARK(WriteChunk)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
