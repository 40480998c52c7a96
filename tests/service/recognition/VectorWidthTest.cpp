#include "service/recognition/VectorWidth.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Fingerprinter.h"
#include "service/recognition/PeakPicker.h"
#include "service/recognition/Resampler.h"
#include "service/recognition/Spectrum.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

using namespace service::recognition;

namespace {

// Runs the four-lane forms while it lives.
struct Narrowed {
    Narrowed() { NarrowFrontEnd(true); }
    ~Narrowed() { NarrowFrontEnd(false); }
    Narrowed(const Narrowed&) = delete;
    Narrowed& operator=(const Narrowed&) = delete;
};

std::vector<std::uint32_t> Bits(const std::vector<float>& values)
{
    std::vector<std::uint32_t> bits;
    bits.reserve(values.size());
    for (float value : values)
        bits.push_back(std::bit_cast<std::uint32_t>(value));
    return bits;
}

std::vector<std::uint32_t> Bits(const std::vector<Peak>& peaks)
{
    std::vector<std::uint32_t> bits;
    for (const Peak& peak : peaks) {
        bits.push_back(static_cast<std::uint32_t>(peak.frame));
        bits.push_back(static_cast<std::uint32_t>(peak.bin));
        bits.push_back(std::bit_cast<std::uint32_t>(peak.prominence));
        bits.push_back(std::bit_cast<std::uint32_t>(peak.binOffset));
    }
    return bits;
}

std::vector<std::uint32_t> Bits(const std::vector<Landmark>& landmarks)
{
    std::vector<std::uint32_t> bits;
    for (const Landmark& landmark : landmarks) {
        bits.push_back(landmark.hash);
        bits.push_back(landmark.frame);
    }
    return bits;
}

// Every stage's output of one clip, as bits.
struct Stages {
    std::vector<std::uint32_t> resampled, levels, peaks, densePeaks, landmarks, keptPeaks, keptDense;
    Spectrogram spectrogram;
    std::vector<Peak> picked;
};

Stages RunStages(const std::vector<float>& audio, int rate)
{
    RecognitionConfig config;
    config.peaksPerSecond = config.queryPeaksPerSecond;
    config.fanOut = config.queryFanOut;
    Stages out;
    const std::vector<float> resampled = Resampler(rate, config.analysisRate, config).Process(audio);
    out.resampled = Bits(resampled);
    Spectrum spectrum(config);
    const int frames = Spectrum::FrameCount(resampled.size(), config);
    out.spectrogram = spectrum.Compute(resampled, 0, frames);
    out.levels = Bits(out.spectrogram.levels);
    std::vector<float> scratch;
    std::vector<Peak> dense;
    out.picked = PeakPicker(config).PickAlongside(
        out.spectrogram, 0, frames, scratch, PeakPicker(Fingerprinter::DenseLookConfig(config)), dense);
    out.peaks = Bits(out.picked);
    out.densePeaks = Bits(dense);
    const Fingerprint fingerprint = Fingerprinter(config).Make(audio, rate, true);
    out.landmarks = Bits(fingerprint.landmarks);
    out.keptPeaks = Bits(fingerprint.peaks);
    out.keptDense = Bits(fingerprint.densePeaks);
    return out;
}

// The prominence as the picker defines it: the level above the mean of ± floorHalfBins, the mean
// from running sums of the row in double added in plain order, bin after bin.
float PlainProminence(const Spectrogram& spectrogram, const Peak& peak, const RecognitionConfig& config)
{
    const float* row = spectrogram.Row(peak.frame);
    std::vector<double> sums(static_cast<std::size_t>(spectrogram.binCount) + 1, 0.0);
    for (int bin = 0; bin < spectrogram.binCount; ++bin)
        sums[static_cast<std::size_t>(bin) + 1] = sums[static_cast<std::size_t>(bin)] + row[bin];
    const int index = peak.bin - spectrogram.firstBin;
    const int low = std::max(0, index - config.floorHalfBins);
    const int high = std::min(spectrogram.binCount, index + config.floorHalfBins + 1);
    return row[index]
        - static_cast<float>(
            (sums[static_cast<std::size_t>(high)] - sums[static_cast<std::size_t>(low)]) / (high - low));
}

} // namespace

// Whole ratios (filtered several outputs a vector, with lengths that leave blocks of four and of
// eight over), a rate that does not divide, loud noise, and near silence with runs of digital
// zero (levels at the power floor, local levels summed in the plain order): every stage is the
// same to the bit in both forms, and every peak's prominence is that of the plain running sums.
TEST(VectorWidth, EightLanesGiveTheFourLanesBitsAtEveryStage)
{
    if (FrontEndWidth() != VectorWidth::Eight)
        GTEST_SKIP() << "this processor runs only the four-lane forms";
    struct Clip {
        std::string what;
        int rate;
        double seconds;
        int kind; // 0 music, 1 music in pink noise at 0 dB, 2 near silence with digital zero
    };
    const std::vector<Clip> clips { { "music at 44.1 kHz", 44100, 5.0, 0 },
        { "noisy at 44.1 kHz", 44100, 3.3, 1 }, { "music at 22.05 kHz", 22050, 2.13, 0 },
        { "music at 88.2 kHz", 88200, 1.01, 1 }, { "near silence at 44.1 kHz", 44100, 4.0, 2 },
        { "music at 48 kHz", 48000, 2.0, 0 }, { "short at 44.1 kHz", 44100, 0.4, 0 } };
    const RecognitionConfig config;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips[i];
        std::vector<float> audio = service::demo::Soundtrack(40 + i).Render(3.0 * i, clip.seconds, clip.rate);
        if (clip.kind == 1)
            audio = service::demo::MixPinkNoise(audio, 0.0, i);
        if (clip.kind == 2)
            for (std::size_t n = 0; n < audio.size(); ++n)
                audio[n] = n / 20000 % 3 == 0 ? 0.0f : audio[n] * 1e-3f;
        const Stages eight = RunStages(audio, clip.rate);
        Stages four;
        {
            const Narrowed narrowed;
            four = RunStages(audio, clip.rate);
        }
        EXPECT_EQ(eight.resampled, four.resampled) << clip.what;
        EXPECT_EQ(eight.levels, four.levels) << clip.what;
        EXPECT_EQ(eight.peaks, four.peaks) << clip.what;
        EXPECT_EQ(eight.densePeaks, four.densePeaks) << clip.what;
        EXPECT_EQ(eight.landmarks, four.landmarks) << clip.what;
        EXPECT_EQ(eight.keptPeaks, four.keptPeaks) << clip.what;
        EXPECT_EQ(eight.keptDense, four.keptDense) << clip.what;
        if (clip.seconds >= 1.0) {
            EXPECT_GT(eight.picked.size(), 10u) << clip.what;
        }
        for (const Stages* stages : std::vector<const Stages*> { &eight, &four })
            for (const Peak& peak : stages->picked)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(peak.prominence),
                    std::bit_cast<std::uint32_t>(PlainProminence(stages->spectrogram, peak, config)))
                    << clip.what << ", peak at frame " << peak.frame << ", bin " << peak.bin;
    }
}
