/*
 * Turns audio into landmarks and, for queries, the peaks behind them. Both Make overloads bring
 * the audio to the analysis rate and hand it to MakeAtAnalysisRate, which walks it in segments:
 * spectrum, peaks, then pairs. Each segment looks beyond its own edges but keeps only what starts
 * inside it, so the joined results hold no repeats. SettingsSignature reduces the settings that
 * shape landmarks to one number for comparing stored fingerprints.
 */
#include "service/recognition/Fingerprinter.h"

#include "service/recognition/Landmarks.h"
#include "service/recognition/PeakPicker.h"
#include "service/recognition/Resampler.h"
#include "service/recognition/Spectrum.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace service::recognition {
namespace {

// The landmarks' meaning beyond the settings: bumped whenever the code changes what a stored hash
// or frame stands for, so a database written by an older build is fingerprinted again, never
// matched against hashes of another kind.
constexpr int kFingerprintFormat = 2;

// For values of zero or more: 2130 with a multiple of 50 gives 2179 / 50 = 43, times 50 = 2150.
int RoundUp(int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

} // namespace

// A new setting that changes landmarks must join the list, or fingerprints made under different
// values would share a signature. The order counts too. segmentWindows stays out because the
// segment length does not alter the landmarks.
std::int64_t Fingerprinter::SettingsSignature(const RecognitionConfig& c)
{
    std::uint64_t hash = 0xCBF29CE484222325ull; // FNV-1a over the settings' values
    auto mix = [&](double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        // Bytes are taken by shifting, lowest first, so the result does not depend on the
        // machine's byte order.
        for (int shift = 0; shift < 64; shift += 8) {
            hash ^= (bits >> shift) & 0xFF;
            hash *= 0x100000001B3ull;
        }
    };
    for (double value : { double(kFingerprintFormat), double(c.analysisRate), double(c.resamplerHalfTaps), double(c.resamplerPhases),
             c.resamplerCutoff, double(c.frameSize), double(c.hopSize), c.minFrequencyHz, c.maxFrequencyHz,
             double(c.peakNeighbourhoodBins), double(c.peakNeighbourhoodFrames), double(c.floorHalfBins),
             double(c.peakMinProminenceDb), double(c.peakMinLevelDb), c.peaksPerSecond,
             double(c.peakRateWindowFrames), double(c.fanOut), double(c.targetMinFrames),
             double(c.targetMaxFrames), double(c.targetMaxBins), double(c.anchorFrequencyBits),
             double(c.targetDeltaBits), double(c.targetTimeBits) })
        mix(value);
    // Dropping one bit keeps the signed result from being negative.
    return static_cast<std::int64_t>(hash >> 1);
}

// Changes its own copy. The frame and hop sizes stay as they were, so the dense picker can read
// the same spectrogram.
RecognitionConfig Fingerprinter::DenseLookConfig(RecognitionConfig config)
{
    config.peaksPerSecond = config.denseLookPeaksPerSecond;
    config.fanOut = config.denseLookFanOut;
    config.peakNeighbourhoodBins = config.denseLookNeighbourhoodBins;
    config.peakNeighbourhoodFrames = config.denseLookNeighbourhoodFrames;
    return config;
}

Fingerprinter::Fingerprinter(const RecognitionConfig& config)
    : config_(config)
{
}

Fingerprint Fingerprinter::Make(std::span<const float> samples, int sampleRate, bool keepPeaks) const
{
    Fingerprint fingerprint;
    if (sampleRate == config_.analysisRate) {
        fingerprint = MakeAtAnalysisRate(samples, keepPeaks);
    } else {
        const std::vector<float> resampled
            = Resampler(sampleRate, config_.analysisRate, config_).Process(samples);
        fingerprint = MakeAtAnalysisRate(resampled, keepPeaks);
    }
    fingerprint.seconds = sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    return fingerprint;
}

// Unlike the overload above, this goes through the Resampler even when the rates are equal, since
// that is what pulls the samples from the reader.
Fingerprint Fingerprinter::Make(
    std::int64_t sampleCount, int sampleRate, const Resampler::Reader& read, bool keepPeaks) const
{
    Fingerprint fingerprint = MakeAtAnalysisRate(
        Resampler(sampleRate, config_.analysisRate, config_).Process(sampleCount, read), keepPeaks);
    fingerprint.seconds = sampleRate > 0 ? static_cast<double>(sampleCount) / sampleRate : 0.0;
    return fingerprint;
}

Fingerprint Fingerprinter::MakeAtAnalysisRate(std::span<const float> samples, bool keepPeaks) const
{
    Spectrum spectrum(config_);
    const PeakPicker picker(config_);
    const Landmarks landmarks(config_);
    std::optional<PeakPicker> densePicker;
    if (keepPeaks && config_.denseLookPeaksPerSecond > 0.0)
        densePicker.emplace(DenseLookConfig(config_));
    const int totalFrames = Spectrum::FrameCount(samples.size(), config_);
    // A whole number of rate windows, so each segment starts on a window boundary and the windows
    // fall where a single pass would put them.
    const int segmentFrames = config_.segmentWindows * config_.peakRateWindowFrames;
    // Both pickers read one spectrogram, so it must reach as far as the wider neighbourhood.
    const int contextFrames = densePicker
        ? std::max(config_.peakNeighbourhoodFrames, config_.denseLookNeighbourhoodFrames)
        : config_.peakNeighbourhoodFrames;

    Fingerprint fingerprint;
    fingerprint.frameCount = totalFrames;
    Spectrogram spectrogram;
    std::vector<float> scratch;
    std::vector<Peak> densePeaks;
    for (int segmentStart = 0; segmentStart < totalFrames; segmentStart += segmentFrames) {
        const int segmentEnd = std::min(totalFrames, segmentStart + segmentFrames);
        // Anchors near the end pair with peaks of the next segment; those peaks are picked here
        // too, over whole rate windows, with their neighbourhood as context.
        const int peaksEnd = std::min(
            totalFrames, RoundUp(segmentEnd + config_.targetMaxFrames, config_.peakRateWindowFrames));
        // With 1000-frame segments, 50-frame windows, targetMaxFrames 130 and a context of 10, the
        // segment from 1000 to 2000 picks peaks up to 2150 and computes frames 990 to 2160.
        const int contextStart = std::max(0, segmentStart - contextFrames);
        const int contextEnd = std::min(totalFrames, peaksEnd + contextFrames);
        spectrum.Compute(samples, contextStart, contextEnd - contextStart, spectrogram);
        const std::vector<Peak> peaks = densePicker
            ? picker.PickAlongside(spectrogram, segmentStart, peaksEnd, scratch, *densePicker, densePeaks)
            : picker.Pick(spectrogram, segmentStart, peaksEnd, scratch);
        // Peaks past segmentEnd serve only as targets here; they become anchors in the next
        // segment.
        const std::vector<Landmark> pairs = landmarks.Pair(peaks, segmentStart, segmentEnd);
        fingerprint.landmarks.insert(fingerprint.landmarks.end(), pairs.begin(), pairs.end());
        // The next segment picks the peaks from segmentEnd on again, so keeping them here would
        // store them twice.
        if (keepPeaks)
            for (const Peak& peak : peaks)
                if (peak.frame < segmentEnd)
                    fingerprint.peaks.push_back(peak);
        for (const Peak& peak : densePeaks)
            if (peak.frame < segmentEnd)
                fingerprint.densePeaks.push_back(peak);
    }
    return fingerprint;
}

} // namespace service::recognition
