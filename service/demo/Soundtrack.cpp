#include "service/demo/Soundtrack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace service::demo {
namespace {

// The musical choices behind every soundtrack. Ranges are drawn per seed, section or note, so
// media differ in tempo, key, mode, tuning and timbre, and no stretch of one media repeats
// another: tempo drifts from section to section, notes are played a little off the grid, and
// textures (drums, arpeggios, melody density) come and go.
struct MusicStyle {
    double minBpm { 84.0 }; // beats per minute
    double maxBpm { 156.0 };
    double tempoDrift { 0.05 }; // each section plays up to 5 % faster or slower
    double minConcertA { 425.0 }; // Hz: a different tuning per media, as real recordings have,
    double maxConcertA { 455.0 }; // keeps their pitches from lining up exactly.
    int stepsPerBeat { 2 }; // the rhythm grid is eighth notes
    int beatsPerBar { 4 };
    int barsPerSection { 8 };
    double minSectionGain { 0.55 }; // quiet and loud passages, for the peak picker's sake
    double timingJitterSeconds { 0.012 }; // notes land up to this far off the grid, as played
    int lowestRootMidi { 48 }; // C3: the key's root lies within the octave above
    int melodyLowestDegree { 7 }; // scale degrees above the root (one octave up)
    int melodyDegreeRange { 12 }; // a range of 1.7 octaves
    double minMelodyChance { 0.35 }; // per eighth-note step, drawn per section
    double maxMelodyChance { 0.85 };
    int melodyMaxSteps { 3 }; // longest melody note in steps
    double arpeggioChance { 0.4 }; // sections whose chords are broken into eighth notes
    double drumsChance { 0.75 }; // sections with drums
    double bassChance { 0.5 }; // a bass note on a beat other than the bar's strong ones
    double hatChance { 0.75 }; // per step, in sections with drums
    double chordGain { 0.07 }; // per voice
    double bassGain { 0.16 };
    double melodyGain { 0.17 };
    double snareGain { 0.12 };
    double hatGain { 0.05 };
    double kickGain { 0.2 };
    double kickHz { 55.0 }; // below the band that recognition listens to, like a real kick
    double noiseGridHz { 16000.0 }; // the percussion's noise is defined on this time grid, so it
                                    // sounds the same at every output rate
    double attackSeconds { 0.012 };
    double decaySeconds { 0.18 };
    double sustainLevel { 0.6 };
    double releaseSeconds { 0.08 };
    double snareSeconds { 0.11 };
    double hatSeconds { 0.035 };
    double kickSeconds { 0.14 };
};

constexpr MusicStyle kStyle;
constexpr std::array<std::array<int, 7>, 4> kModes { {
    { 0, 2, 4, 5, 7, 9, 11 }, // major
    { 0, 2, 3, 5, 7, 8, 10 }, // natural minor
    { 0, 2, 3, 5, 7, 9, 10 }, // dorian
    { 0, 2, 4, 5, 7, 9, 10 }, // mixolydian
} };
constexpr std::array<int, 6> kChordDegrees { 0, 3, 4, 5, 1, 2 }; // I IV V vi ii iii
constexpr int kChordVoices = 3;
constexpr int kMaxPartials = 3;
constexpr int kSineTableBits = 12;
constexpr double kPhaseUnit = 4294967296.0; // 2^32: one cycle of a 32-bit phase

// Seed-derived pseudo-random values: a pure function of their inputs, never of render order.
std::uint64_t Mix(std::uint64_t value)
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

std::uint64_t Key(std::uint64_t seed, std::uint64_t what, std::uint64_t index)
{
    return Mix(Mix(seed ^ Mix(what)) ^ index);
}

double Unit(std::uint64_t key)
{
    return static_cast<double>(key >> 11) * 0x1.0p-53;
}

double Between(std::uint64_t key, double low, double high)
{
    return low + (high - low) * Unit(key);
}

enum What : std::uint64_t {
    Tempo = 1,
    Tuning,
    Tonic,
    Mode,
    Timbre,
    Chord,
    Inversion,
    Bass,
    Melody,
    MelodyPitch,
    MelodyLength,
    Hat,
    Noise,
    SectionGain,
    SectionTempo,
    SectionMelody,
    SectionArpeggio,
    SectionDrums,
    Velocity,
    Jitter,
};

const std::array<float, (1 << kSineTableBits) + 1>& SineTable()
{
    static const auto table = [] {
        std::array<float, (1 << kSineTableBits) + 1> values {};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<float>(
                std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / (1 << kSineTableBits)));
        return values;
    }();
    return table;
}

float Sine(std::uint32_t phase)
{
    constexpr int fractionBits = 32 - kSineTableBits;
    const auto& table = SineTable();
    const std::uint32_t index = phase >> fractionBits;
    const float fraction
        = static_cast<float>(phase & ((1u << fractionBits) - 1)) * (1.0f / (1u << fractionBits));
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

struct Tone {
    double startSeconds { 0.0 };
    double holdSeconds { 0.0 }; // until the release starts
    double hz { 0.0 };
    double gain { 0.0 };
    std::array<double, kMaxPartials> partials { 1.0, 0.0, 0.0 };
};

struct Hit {
    enum Kind { Kick, Snare, HatNoise } kind { Kick };
    double startSeconds { 0.0 };
    double gain { 0.0 };
    std::uint64_t noiseKey { 0 };
};

int StepsPerBar()
{
    return kStyle.stepsPerBeat * kStyle.beatsPerBar;
}
int StepsPerSection()
{
    return StepsPerBar() * kStyle.barsPerSection;
}

// The per-seed constants of one soundtrack.
struct Piece {
    std::uint64_t seed { 0 };
    double stepSeconds { 0.0 }; // at the piece's own tempo, before a section's drift
    double concertA { 440.0 };
    int rootMidi { 48 };
    const std::array<int, 7>* scale { &kModes[0] };
    std::array<double, kMaxPartials> melodyPartials { 1.0, 0.5, 0.25 };
    std::array<double, kMaxPartials> chordPartials { 1.0, 0.3, 0.0 };
    std::array<double, kMaxPartials> bassPartials { 1.0, 0.5, 0.3 };

    explicit Piece(std::uint64_t pieceSeed)
        : seed(pieceSeed)
    {
        stepSeconds = 60.0 / Between(Key(seed, Tempo, 0), kStyle.minBpm, kStyle.maxBpm) / kStyle.stepsPerBeat;
        concertA = Between(Key(seed, Tuning, 0), kStyle.minConcertA, kStyle.maxConcertA);
        rootMidi = kStyle.lowestRootMidi + static_cast<int>(Key(seed, Tonic, 0) % 12);
        scale = &kModes[Key(seed, Mode, 0) % kModes.size()];
        melodyPartials
            = { 1.0, Between(Key(seed, Timbre, 0), 0.2, 0.7), Between(Key(seed, Timbre, 1), 0.05, 0.4) };
        chordPartials = { 1.0, Between(Key(seed, Timbre, 2), 0.1, 0.5), 0.0 };
    }

    double Hz(int degree, int octaveShift) const
    {
        const int octave = degree / 7;
        const int semitone = 12 * (octave + octaveShift) + (*scale)[static_cast<std::size_t>(degree % 7)];
        return concertA * std::pow(2.0, (rootMidi + semitone - 69) / 12.0);
    }

    double SectionStepSeconds(std::int64_t section) const
    {
        return stepSeconds
            * (1.0
                + kStyle.tempoDrift
                    * (2.0 * Unit(Key(seed, SectionTempo, static_cast<std::uint64_t>(section))) - 1.0));
    }

    // Nothing lasts longer after its step than a chord: a bar at the slowest drift, its release
    // and the timing jitter.
    double LongestEventSeconds() const
    {
        return StepsPerBar() * stepSeconds * (1.0 + kStyle.tempoDrift) + kStyle.releaseSeconds
            + 2.0 * kStyle.timingJitterSeconds;
    }
};

// What a section plays, drawn once for all its steps.
struct Section {
    std::int64_t index { 0 };
    double startSeconds { 0.0 };
    double stepSeconds { 0.0 };
    double gain { 1.0 };
    double melodyChance { 0.0 };
    bool arpeggio { false };
    bool drums { true };

    Section(const Piece& piece, std::int64_t sectionIndex, double start)
        : index(sectionIndex)
        , startSeconds(start)
        , stepSeconds(piece.SectionStepSeconds(sectionIndex))
    {
        const auto key = static_cast<std::uint64_t>(sectionIndex);
        gain = Between(Key(piece.seed, SectionGain, key), kStyle.minSectionGain, 1.0);
        melodyChance
            = Between(Key(piece.seed, SectionMelody, key), kStyle.minMelodyChance, kStyle.maxMelodyChance);
        arpeggio = Unit(Key(piece.seed, SectionArpeggio, key)) < kStyle.arpeggioChance;
        drums = Unit(Key(piece.seed, SectionDrums, key)) < kStyle.drumsChance;
    }

    double EndSeconds() const { return startSeconds + StepsPerSection() * stepSeconds; }
};

double Envelope(double t, double holdSeconds)
{
    if (t < 0.0)
        return 0.0;
    double level;
    if (t < kStyle.attackSeconds)
        level = t / kStyle.attackSeconds;
    else if (t < kStyle.attackSeconds + kStyle.decaySeconds)
        level = 1.0 - (1.0 - kStyle.sustainLevel) * (t - kStyle.attackSeconds) / kStyle.decaySeconds;
    else
        level = kStyle.sustainLevel;
    if (t > holdSeconds)
        level *= std::max(0.0, 1.0 - (t - holdSeconds) / kStyle.releaseSeconds);
    return level;
}

std::int64_t FirstSampleAt(double seconds, int sampleRate)
{
    return static_cast<std::int64_t>(std::ceil(seconds * sampleRate));
}

void AddTone(const Tone& tone, std::int64_t firstSample, std::span<float> out, int sampleRate)
{
    const std::int64_t toneStart = FirstSampleAt(tone.startSeconds, sampleRate);
    const auto toneEnd = toneStart
        + static_cast<std::int64_t>(std::ceil((tone.holdSeconds + kStyle.releaseSeconds) * sampleRate));
    const std::int64_t from = std::max(toneStart, firstSample);
    const std::int64_t to = std::min(toneEnd, firstSample + static_cast<std::int64_t>(out.size()));
    // Partials that are silent, or that this rate cannot hold, are left out.
    std::array<std::uint64_t, kMaxPartials> increments {};
    std::array<float, kMaxPartials> levels {};
    int partials = 0;
    for (int p = 0; p < kMaxPartials; ++p) {
        const double hz = tone.hz * (p + 1);
        const double level = tone.partials[static_cast<std::size_t>(p)];
        if (level == 0.0 || hz >= sampleRate / 2.0)
            continue;
        increments[static_cast<std::size_t>(partials)]
            = static_cast<std::uint64_t>(std::llround(hz / sampleRate * kPhaseUnit));
        levels[static_cast<std::size_t>(partials)] = static_cast<float>(level);
        ++partials;
    }
    const double secondsPerSample = 1.0 / sampleRate;
    for (std::int64_t n = from; n < to; ++n) {
        const auto k = static_cast<std::uint64_t>(n - toneStart);
        float sum = 0.0f;
        for (int p = 0; p < partials; ++p) {
            const auto index = static_cast<std::size_t>(p);
            sum += levels[index] * Sine(static_cast<std::uint32_t>(k * increments[index]));
        }
        const double envelope = Envelope(static_cast<double>(k) * secondsPerSample, tone.holdSeconds);
        out[static_cast<std::size_t>(n - firstSample)] += static_cast<float>(tone.gain * envelope) * sum;
    }
}

double NoiseAt(std::uint64_t key, double t)
{
    const double grid = t * kStyle.noiseGridHz;
    const auto cell = static_cast<std::uint64_t>(grid);
    const double fraction = grid - static_cast<double>(cell);
    const double a = Unit(Mix(key ^ cell)) * 2.0 - 1.0;
    const double b = Unit(Mix(key ^ (cell + 1))) * 2.0 - 1.0;
    return a + (b - a) * fraction;
}

void AddHit(const Hit& hit, std::int64_t firstSample, std::span<float> out, int sampleRate)
{
    const double length = hit.kind == Hit::Kick ? kStyle.kickSeconds
        : hit.kind == Hit::Snare                ? kStyle.snareSeconds
                                                : kStyle.hatSeconds;
    const std::int64_t hitStart = FirstSampleAt(hit.startSeconds, sampleRate);
    const auto hitEnd = hitStart + static_cast<std::int64_t>(std::ceil(length * sampleRate));
    const std::int64_t from = std::max(hitStart, firstSample);
    const std::int64_t to = std::min(hitEnd, firstSample + static_cast<std::int64_t>(out.size()));
    const double noiseStep = 1.0 / kStyle.noiseGridHz;
    for (std::int64_t n = from; n < to; ++n) {
        const double t = static_cast<double>(n - hitStart) / sampleRate;
        const double decay = 1.0 - t / length;
        double value;
        switch (hit.kind) {
        case Hit::Kick:
            value = std::sin(2.0 * std::numbers::pi * kStyle.kickHz * t);
            break;
        case Hit::Snare:
            value = NoiseAt(hit.noiseKey, t);
            break;
        default: // a difference of noise is brighter: the hi-hat's hiss
            value = NoiseAt(hit.noiseKey, t + noiseStep) - NoiseAt(hit.noiseKey, t);
            break;
        }
        out[static_cast<std::size_t>(n - firstSample)]
            += static_cast<float>(hit.gain * decay * decay * value);
    }
}

// Everything that starts on one step of the rhythm grid.
class StepRenderer {
public:
    StepRenderer(const Piece& piece, std::int64_t firstSample, std::span<float> out, int sampleRate)
        : piece_(piece)
        , firstSample_(firstSample)
        , out_(out)
        , sampleRate_(sampleRate)
    {
    }

    void Render(const Section& section, int stepInSection)
    {
        const std::int64_t step = section.index * StepsPerSection() + stepInSection;
        const auto index = static_cast<std::uint64_t>(step);
        const double onGrid = section.startSeconds + stepInSection * section.stepSeconds;
        const double gain = section.gain * Between(Key(piece_.seed, Velocity, index), 0.8, 1.0);
        const int stepInBar = stepInSection % StepsPerBar();
        const bool onBeat = stepInBar % kStyle.stepsPerBeat == 0;
        const int beat = stepInBar / kStyle.stepsPerBeat;
        const std::uint64_t bar = index / static_cast<std::uint64_t>(StepsPerBar());
        const int chordDegree = kChordDegrees[Key(piece_.seed, Chord, bar) % kChordDegrees.size()];
        const int inversion = static_cast<int>(Key(piece_.seed, Inversion, bar) % kChordVoices);
        auto played = [&](What part) { return onGrid + TimingError(part, index); };
        auto voiceDegree = [&](int voice) {
            return chordDegree + 2 * ((voice + inversion) % kChordVoices)
                + (voice + inversion >= kChordVoices ? 7 : 0);
        };

        if (section.arpeggio) {
            const int voice = stepInBar % kChordVoices;
            Add(Tone { played(Chord), 2.0 * section.stepSeconds, piece_.Hz(voiceDegree(voice), 1),
                1.5 * gain * kStyle.chordGain, piece_.chordPartials });
        } else if (stepInBar == 0) {
            for (int voice = 0; voice < kChordVoices; ++voice)
                Add(Tone { played(Chord), section.stepSeconds * StepsPerBar(),
                    piece_.Hz(voiceDegree(voice), 1), gain * kStyle.chordGain, piece_.chordPartials });
        }
        if (onBeat && (beat == 0 || Unit(Key(piece_.seed, Bass, index)) < kStyle.bassChance))
            Add(Tone { played(Bass), section.stepSeconds * kStyle.stepsPerBeat, piece_.Hz(chordDegree, -1),
                gain * kStyle.bassGain, piece_.bassPartials });
        if (Unit(Key(piece_.seed, Melody, index)) < section.melodyChance) {
            const int degree = kStyle.melodyLowestDegree
                + static_cast<int>(Key(piece_.seed, MelodyPitch, index)
                    % static_cast<std::uint64_t>(kStyle.melodyDegreeRange));
            const int steps = 1
                + static_cast<int>(Key(piece_.seed, MelodyLength, index)
                    % static_cast<std::uint64_t>(kStyle.melodyMaxSteps));
            Add(Tone { played(Melody), section.stepSeconds * steps, piece_.Hz(degree, 0),
                gain * kStyle.melodyGain, piece_.melodyPartials });
        }
        if (!section.drums)
            return;
        if (onBeat && beat % 2 == 0)
            Add(Hit { Hit::Kick, played(Tempo), gain * kStyle.kickGain, 0 });
        if (onBeat && beat % 2 == 1)
            Add(Hit { Hit::Snare, played(Tempo), gain * kStyle.snareGain, Key(piece_.seed, Noise, index) });
        if (Unit(Key(piece_.seed, Hat, index)) < kStyle.hatChance)
            Add(Hit { Hit::HatNoise, played(Hat), gain * kStyle.hatGain, Key(piece_.seed, Noise, ~index) });
    }

private:
    const Piece& piece_;
    std::int64_t firstSample_ { 0 };
    std::span<float> out_;
    int sampleRate_ { 0 };

    double TimingError(What part, std::uint64_t step) const
    {
        return kStyle.timingJitterSeconds * (2.0 * Unit(Key(piece_.seed, Jitter, step * 32 + part)) - 1.0);
    }
    void Add(const Tone& tone) { AddTone(tone, firstSample_, out_, sampleRate_); }
    void Add(const Hit& hit) { AddHit(hit, firstSample_, out_, sampleRate_); }
};

} // namespace

Soundtrack::Soundtrack(std::uint64_t seed)
    : seed_(seed)
{
}

std::vector<float> Soundtrack::Render(double fromSeconds, double seconds, int sampleRate) const
{
    const auto first = std::llround(fromSeconds * sampleRate);
    const auto end = std::llround((fromSeconds + seconds) * sampleRate);
    std::vector<float> out(static_cast<std::size_t>(std::max<long long>(0, end - first)));
    RenderSamples(first, out, sampleRate);
    return out;
}

void Soundtrack::RenderSamples(std::int64_t firstSample, std::span<float> out, int sampleRate) const
{
    std::fill(out.begin(), out.end(), 0.0f);
    if (out.empty() || sampleRate <= 0)
        return;
    const Piece piece(seed_);
    const double fromSeconds = static_cast<double>(firstSample) / sampleRate - piece.LongestEventSeconds();
    const double toSeconds
        = static_cast<double>(firstSample + static_cast<std::int64_t>(out.size())) / sampleRate;
    StepRenderer renderer(piece, firstSample, out, sampleRate);
    // Sections follow each other at their own tempos, so where one starts is the sum of those
    // before it.
    for (Section section(piece, 0, 0.0); section.startSeconds <= toSeconds;
         section = Section(piece, section.index + 1, section.EndSeconds())) {
        if (section.EndSeconds() < fromSeconds)
            continue;
        for (int step = 0; step < StepsPerSection(); ++step) {
            const double onGrid = section.startSeconds + step * section.stepSeconds;
            if (onGrid >= fromSeconds && onGrid <= toSeconds + kStyle.timingJitterSeconds)
                renderer.Render(section, step);
        }
    }
    for (float& sample : out)
        sample = std::clamp(sample, -1.0f, 1.0f);
}

std::uint64_t SoundtrackSeed(std::string_view mediaGuid)
{
    std::uint64_t hash = 0xCBF29CE484222325ull; // FNV-1a
    for (unsigned char c : mediaGuid) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return Mix(hash);
}

std::vector<float> PinkNoise(std::size_t count, double rms, std::uint64_t seed)
{
    // White noise through a sum of first-order filters at octave-spaced poles: within half a dB
    // of 1/f across the audio band.
    constexpr std::array<double, 6> poles { 0.99886, 0.99332, 0.96900, 0.86650, 0.55000, -0.7616 };
    constexpr std::array<double, 6> gains { 0.0555179, 0.0750759, 0.1538520, 0.3104856, 0.5329522,
        -0.0168980 };
    constexpr double whiteDirect = 0.5362;
    constexpr double whiteDelayed = 0.115926;
    std::array<double, 6> state {};
    double delayed = 0.0;
    std::vector<float> noise(count);
    std::uint64_t key = Mix(seed);
    double power = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        key = Mix(key);
        const double white = Unit(key) * 2.0 - 1.0;
        double value = white * whiteDirect + delayed;
        delayed = white * whiteDelayed;
        for (std::size_t k = 0; k < poles.size(); ++k) {
            state[k] = poles[k] * state[k] + white * gains[k];
            value += state[k];
        }
        noise[i] = static_cast<float>(value);
        power += value * value;
    }
    if (count > 0 && power > 0.0) {
        const auto scale = static_cast<float>(rms / std::sqrt(power / static_cast<double>(count)));
        for (float& sample : noise)
            sample *= scale;
    }
    return noise;
}

std::vector<float> MixPinkNoise(std::span<const float> signal, double snrDb, std::uint64_t seed)
{
    double power = 0.0;
    for (float sample : signal)
        power += static_cast<double>(sample) * sample;
    std::vector<float> mixed(signal.begin(), signal.end());
    if (signal.empty())
        return mixed;
    power /= static_cast<double>(signal.size());
    const double noiseRms = std::sqrt(power / std::pow(10.0, snrDb / 10.0));
    const std::vector<float> noise = PinkNoise(signal.size(), noiseRms, seed);
    float peak = 0.0f;
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        mixed[i] += noise[i];
        peak = std::max(peak, std::abs(mixed[i]));
    }
    // Loud noise would clip in a 16-bit file and change the mix; scaling both keeps the ratio.
    if (peak > 1.0f)
        for (float& sample : mixed)
            sample /= peak;
    return mixed;
}

} // namespace service::demo
