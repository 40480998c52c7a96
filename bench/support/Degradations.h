#pragma once

// What a phone in a living room does to a soundtrack before the recogniser hears it: room echo,
// a small loudspeaker and microphone, automatic gain, people talking, a film run a little fast.
// Each degradation is a plain function of mono float audio at one rate, deterministic from its
// seed, so the evaluator's table and the tests apply exactly the same sound.

#include "service/recognition/RecognitionConfig.h"
#include "service/recognition/Resampler.h"
#include "service/recognition/Spectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <mutex>
#include <numbers>
#include <random>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace eval {

inline double Power(std::span<const float> audio)
{
    double sum = 0.0;
    for (float sample : audio)
        sum += static_cast<double>(sample) * sample;
    return audio.empty() ? 0.0 : sum / static_cast<double>(audio.size());
}

// Scales the whole clip down when a peak would clip the 16-bit file; the recorder would have.
inline void KeepInRange(std::vector<float>& audio)
{
    float peak = 0.0f;
    for (float sample : audio)
        peak = std::max(peak, std::abs(sample));
    if (peak > 0.99f)
        for (float& sample : audio)
            sample *= 0.99f / peak;
}

// signal plus other (looped or cut to the signal's length) at snrDb below the signal's power.
inline std::vector<float> MixAt(std::span<const float> signal, std::span<const float> other, double snrDb)
{
    std::vector<float> mixed(signal.begin(), signal.end());
    if (other.empty())
        return mixed;
    std::vector<float> interferer(signal.size());
    for (std::size_t i = 0; i < interferer.size(); ++i)
        interferer[i] = other[i % other.size()];
    const double otherPower = Power(interferer);
    if (otherPower <= 0.0)
        return mixed;
    const double gain = std::sqrt(Power(signal) / otherPower * std::pow(10.0, -snrDb / 10.0));
    for (std::size_t i = 0; i < mixed.size(); ++i)
        mixed[i] += static_cast<float>(gain * interferer[i]);
    KeepInRange(mixed);
    return mixed;
}

// ---- speed

// The film played `factor` times as fast as it was made, pitch and tempo together, as a 24 fps
// film shown at 25 fps is (25/24). The clip comes back 1/factor as long.
inline std::vector<float> ChangeSpeed(std::span<const float> audio, double factor)
{
    if (factor <= 0.0)
        throw std::invalid_argument("A speed factor must be positive");
    // Input sample n / factor becomes output sample n: a resampling from factor x the rate to the
    // rate, written as a ratio of whole numbers.
    constexpr int kScale = 100000;
    const auto from = static_cast<int>(std::lround(factor * kScale));
    return service::recognition::Resampler(from, kScale, service::recognition::RecognitionConfig {})
        .Process(audio);
}

// ---- filters

// A biquad section in direct form I, designed from the usual bilinear-transform formulas.
struct Biquad {
    double b0 { 1.0 }, b1 { 0.0 }, b2 { 0.0 }, a1 { 0.0 }, a2 { 0.0 };

    static Biquad Make(bool highPass, double cornerHz, double q, int rate)
    {
        const double w = 2.0 * std::numbers::pi * cornerHz / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        Biquad f;
        if (highPass) {
            f.b0 = (1.0 + c) / 2.0 / a0;
            f.b1 = -(1.0 + c) / a0;
        } else {
            f.b0 = (1.0 - c) / 2.0 / a0;
            f.b1 = (1.0 - c) / a0;
        }
        f.b2 = f.b0;
        f.a1 = -2.0 * c / a0;
        f.a2 = (1.0 - alpha) / a0;
        return f;
    }

    void Apply(std::vector<float>& audio) const
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        for (float& sample : audio) {
            const double x = sample;
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = std::exchange(x1, x);
            y2 = std::exchange(y1, y);
            sample = static_cast<float>(y);
        }
    }
};

// Fourth-order Butterworth high-pass and low-pass: 3 dB down at the corners, 24 dB per octave
// beyond them, flat between.
inline std::vector<float> BandPass(std::span<const float> audio, int rate, double lowHz, double highHz)
{
    // The two sections of a fourth-order Butterworth response.
    constexpr double kQs[] { 0.54119610, 1.30656296 };
    std::vector<float> out(audio.begin(), audio.end());
    for (double q : kQs) {
        Biquad::Make(true, lowHz, q, rate).Apply(out);
        Biquad::Make(false, highHz, q, rate).Apply(out);
    }
    return out;
}

// ---- room

// A room's impulse response: the direct sound, then a diffuse tail of noise whose energy falls
// 60 dB in rt60 seconds. The tail's energy grows with the reverberation time as a room's does
// (diffuse energy goes with RT60 / volume): equal to the direct sound's at 0.5 s.
inline std::vector<float> RoomImpulse(int rate, double rt60, std::uint64_t seed)
{
    constexpr double kFirstReflection = 0.004; // s after the direct sound: a few metres of path
    constexpr double kLength = 1.2; // x RT60: the tail ends 72 dB down, below a 16-bit floor
    constexpr double kEqualEnergyRt60 = 0.5; // s
    const auto count = static_cast<std::size_t>(std::ceil((kFirstReflection + kLength * rt60) * rate));
    std::vector<float> impulse(count, 0.0f);
    impulse[0] = 1.0f;
    std::mt19937_64 random(seed);
    std::normal_distribution<double> noise;
    const auto start = static_cast<std::size_t>(kFirstReflection * rate);
    const double decayPerSample = 3.0 * std::numbers::ln10 / (rt60 * rate); // amplitude, ln units
    double tailEnergy = 0.0;
    for (std::size_t n = start; n < count; ++n) {
        impulse[n] = static_cast<float>(noise(random) * std::exp(-decayPerSample * static_cast<double>(n - start)));
        tailEnergy += static_cast<double>(impulse[n]) * impulse[n];
    }
    const double gain = std::sqrt(rt60 / kEqualEnergyRt60 / tailEnergy);
    for (std::size_t n = start; n < count; ++n)
        impulse[n] = static_cast<float>(impulse[n] * gain);
    return impulse;
}

// Linear convolution by FFT, cut to the input's length: what a microphone in the room records
// while the clip plays.
inline std::vector<float> Convolve(std::span<const float> audio, std::span<const float> impulse)
{
    std::size_t size = 1;
    while (size < audio.size() + impulse.size())
        size *= 2;
    const std::size_t bins = size / 2 + 1;
    std::vector<float> a(size, 0.0f), b(size, 0.0f);
    std::copy(audio.begin(), audio.end(), a.begin());
    std::copy(impulse.begin(), impulse.end(), b.begin());
    std::vector<std::complex<float>> fa(bins), fb(bins);
    std::mutex& planner = service::recognition::FftwPlannerMutex();
    auto forward = [&](std::vector<float>& in, std::vector<std::complex<float>>& out) {
        fftwf_plan plan;
        {
            std::lock_guard lock(planner);
            plan = fftwf_plan_dft_r2c_1d(static_cast<int>(size), in.data(),
                reinterpret_cast<fftwf_complex*>(out.data()), FFTW_ESTIMATE);
        }
        fftwf_execute(plan);
        std::lock_guard lock(planner);
        fftwf_destroy_plan(plan);
    };
    forward(a, fa);
    forward(b, fb);
    for (std::size_t k = 0; k < bins; ++k)
        fa[k] *= fb[k] / static_cast<float>(size);
    fftwf_plan inverse;
    {
        std::lock_guard lock(planner);
        inverse = fftwf_plan_dft_c2r_1d(
            static_cast<int>(size), reinterpret_cast<fftwf_complex*>(fa.data()), a.data(), FFTW_ESTIMATE);
    }
    fftwf_execute(inverse);
    {
        std::lock_guard lock(planner);
        fftwf_destroy_plan(inverse);
    }
    a.resize(audio.size());
    return a;
}

inline std::vector<float> Room(std::span<const float> audio, int rate, double rt60, std::uint64_t seed)
{
    std::vector<float> out = Convolve(audio, RoomImpulse(rate, rt60, seed));
    // Back to the clip's own loudness: the recogniser should not win or lose by level alone.
    const double gain = std::sqrt(Power(audio) / std::max(1e-20, Power(out)));
    for (float& sample : out)
        sample = static_cast<float>(sample * gain);
    KeepInRange(out);
    return out;
}

// ---- phone

struct PhonePathConfig {
    double lowHz { 200.0 }; // small loudspeaker and microphone: no bass
    double highHz { 7000.0 }; // and no top
    double gainStepDb { 6.0 }; // automatic gain moves the level within ± this
    double gainHoldSeconds { 0.8 }; // a new gain about this often
    double gainRampSeconds { 0.05 }; // reached over this long
    double clippedShare { 0.01 }; // share of samples above the clipping level: light clipping
};

constexpr float kClippedPeak = 0.45f; // full scale: where the phone's converter sets the clipped peaks

// The phone's path: band limits, automatic gain changes, then light clipping in the converter.
inline std::vector<float> PhonePath(
    std::span<const float> audio, int rate, std::uint64_t seed, const PhonePathConfig& config = {})
{
    std::vector<float> out = BandPass(audio, rate, config.lowHz, config.highHz);
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> step(-config.gainStepDb, config.gainStepDb);
    const auto hold = static_cast<std::size_t>(config.gainHoldSeconds * rate);
    const double ramp = config.gainRampSeconds * rate;
    double current = 0.0, target = step(random);
    for (std::size_t n = 0; n < out.size(); ++n) {
        if (n % hold == 0 && n > 0)
            target = step(random);
        current += std::clamp(target - current, -config.gainStepDb / ramp, config.gainStepDb / ramp);
        out[n] = static_cast<float>(out[n] * std::pow(10.0, current / 20.0));
    }
    std::vector<float> magnitudes(out.size());
    std::transform(out.begin(), out.end(), magnitudes.begin(), [](float s) { return std::abs(s); });
    if (!magnitudes.empty()) {
        const auto at = static_cast<std::size_t>((1.0 - config.clippedShare) * static_cast<double>(magnitudes.size() - 1));
        std::nth_element(magnitudes.begin(), magnitudes.begin() + static_cast<std::ptrdiff_t>(at), magnitudes.end());
        const float level = magnitudes[at];
        if (level > 0.0f)
            for (float& sample : out)
                sample = std::clamp(sample, -level, level) * (kClippedPeak / level);
    }
    return out;
}

} // namespace eval
