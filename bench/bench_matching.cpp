// What counting and ranking the offsets of one look cost, on offsets shaped like those of a look
// at a 100 h index: chance votes spread over the timeline of 117 media and a true alignment's
// few hundred crowding three offsets. Items are offsets, so items_per_second compares sizes.
//
//   bench_matching --benchmark_filter=Pair       pairing the scan's fifty trials, fan-out 2 and 4
//   bench_matching                               the scan's 2 000 offsets, a look's 40 000, the dense look's
//   80 000 bench_matching --benchmark_filter=Count
#include "service/recognition/Index.h"
#include "service/recognition/Landmarks.h"
#include "service/recognition/Matcher.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace service::recognition;

namespace {

constexpr int kMedia = 117;
constexpr std::uint32_t kMediaFrames = 66'000; // 51 min at 21.5 frames a second: 100 h in all

// An index of empty media laid out as 100 h are: what Rank asks of it is who owns an offset.
const Index& HundredHours()
{
    static const Index index = [] {
        Index built { RecognitionConfig {} };
        for (int media = 0; media < kMedia; ++media) {
            Fingerprint fingerprint;
            fingerprint.frameCount = static_cast<int>(kMediaFrames);
            fingerprint.seconds = kMediaFrames / 21.5;
            fingerprint.landmarks.push_back({ 1, 0 });
            built.Add("media-" + std::to_string(media), fingerprint);
        }
        built.Freeze();
        return built;
    }();
    return index;
}

std::vector<std::uint32_t> Offsets(std::size_t count, unsigned seed)
{
    // Postings lie inside media; an offset falls before its media's start by the query's frame
    // at most.
    std::mt19937 random(seed);
    const std::uint32_t gap = RecognitionConfig {}.mediaGapFrames;
    std::uniform_int_distribution<int> media(0, kMedia - 1);
    std::uniform_int_distribution<std::uint32_t> within(0, kMediaFrames - 1);
    std::vector<std::uint32_t> offsets(count);
    for (std::uint32_t& offset : offsets)
        offset = gap + static_cast<std::uint32_t>(media(random)) * (kMediaFrames + gap) + within(random);
    const std::uint32_t truth = gap + 40 * (kMediaFrames + gap) + 1234;
    for (std::size_t i = 0; i < count / 100; ++i)
        offsets[i * 97 % count] = truth + static_cast<std::uint32_t>(i % 3);
    return offsets;
}

// Inputs differ from one iteration to the next, as they do from one look to the next: sorting
// the same offsets again lets the branch predictor learn them.
class Inputs {
public:
    explicit Inputs(std::size_t count)
    {
        for (unsigned seed = 0; seed < 32; ++seed)
            sets_.push_back(Offsets(count, seed));
    }
    std::vector<std::uint32_t> Next() { return sets_[next_++ % sets_.size()]; }

private:
    std::vector<std::vector<std::uint32_t>> sets_;
    std::size_t next_ { 0 };
};

void Count(benchmark::State& state)
{
    Inputs inputs(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::uint32_t> copy = inputs.Next();
        benchmark::DoNotOptimize(Matcher::CountOffsets(copy));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void CountAndRank(benchmark::State& state)
{
    const RecognitionConfig config;
    const Matcher matcher(HundredHours(), config);
    Inputs inputs(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::uint32_t> copy = inputs.Next();
        benchmark::DoNotOptimize(matcher.Rank(Matcher::CountOffsets(copy), nullptr));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void CountAndTopVotes(benchmark::State& state)
{
    RecognitionConfig config;
    config.candidateMinVotes = 1;
    const Matcher matcher(HundredHours(), config);
    Inputs inputs(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::uint32_t> copy = inputs.Next();
        benchmark::DoNotOptimize(matcher.TopVotes(Matcher::CountOffsets(copy), nullptr));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What a speed scan's trial asks, straight from the offsets.
void TopVotesOf(benchmark::State& state)
{
    RecognitionConfig config;
    config.candidateMinVotes = 1;
    const Matcher matcher(HundredHours(), config);
    Inputs inputs(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(matcher.TopVotesOf(inputs.Next(), nullptr));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What the dense look asks: the ranking, counting only the offsets with company. These chance
// offsets are nearly all alone; a dense look's at 100 h crowd in its best media.
void RankOf(benchmark::State& state)
{
    const RecognitionConfig config;
    const Matcher matcher(HundredHours(), config);
    Inputs inputs(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(matcher.RankOf(inputs.Next(), nullptr));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A 5 s query's peaks (48 a second, anywhere in frequency) and the scan's fifty trial speeds.
struct ScanPairing {
    RecognitionConfig config;
    std::vector<Peak> peaks;
    std::vector<double> speeds;

    explicit ScanPairing(int fanOut)
    {
        config.fanOut = fanOut;
        std::mt19937 random(7);
        std::uniform_int_distribution<int> bin(10, 1900);
        std::uniform_real_distribution<float> offset(-0.5f, 0.5f);
        for (int peak = 0; peak < 240; ++peak)
            peaks.push_back({ static_cast<int>(random() % 108), bin(random), 10.0f, offset(random) });
        std::sort(peaks.begin(), peaks.end(), [](const Peak& a, const Peak& b) { return a.frame < b.frame; });
        for (int step = -25; step <= 25; ++step)
            if (step != 0)
                speeds.push_back(1.0 + 0.002 * step);
    }
};

// The scan's trials paired one by one, each anchor looking at every later peak in the zone's
// frames; then from the targets some speed of the scan reaches, found once (Landmarks::Reach).
// Items are trials.
void PairEachTrial(benchmark::State& state)
{
    const ScanPairing scan(static_cast<int>(state.range(0)));
    const Landmarks pairing(scan.config);
    std::vector<Landmark> landmarks;
    for (auto _ : state)
        for (double speed : scan.speeds) {
            landmarks.clear();
            pairing.PairAtSpeed(scan.peaks, speed, 0, landmarks);
            benchmark::DoNotOptimize(landmarks.data());
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scan.speeds.size()));
}

void PairTrialsWithinReach(benchmark::State& state)
{
    const ScanPairing scan(static_cast<int>(state.range(0)));
    const Landmarks pairing(scan.config);
    std::vector<Landmark> landmarks;
    for (auto _ : state) {
        const Landmarks::Reach reach
            = pairing.ReachWithin(scan.peaks, scan.speeds.front(), scan.speeds.back());
        for (double speed : scan.speeds) {
            landmarks.clear();
            pairing.PairAtSpeed(scan.peaks, reach, speed, 0, landmarks);
            benchmark::DoNotOptimize(landmarks.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scan.speeds.size()));
}

} // namespace

BENCHMARK(PairEachTrial)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(PairTrialsWithinReach)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(Count)->Arg(2000)->Arg(5000)->Arg(10000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CountAndRank)->Arg(40000)->Arg(80000)->Unit(benchmark::kMicrosecond);
BENCHMARK(CountAndTopVotes)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TopVotesOf)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RankOf)->Arg(40000)->Arg(80000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
