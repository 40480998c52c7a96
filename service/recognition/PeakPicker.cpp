#include "service/recognition/PeakPicker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace service::recognition {

PeakPicker::PeakPicker(const RecognitionConfig& config)
    : neighbourhoodBins_(config.peakNeighbourhoodBins)
    , neighbourhoodFrames_(config.peakNeighbourhoodFrames)
    , floorHalfBins_(config.floorHalfBins)
    , minProminence_(config.peakMinProminenceDb)
    , minLevel_(config.peakMinLevelDb)
    , windowFrames_(config.peakRateWindowFrames)
{
    const double windowSeconds = static_cast<double>(windowFrames_) * config.hopSize / config.analysisRate;
    peaksPerWindow_ = std::max(1, static_cast<int>(std::lround(config.peaksPerSecond * windowSeconds)));
}

// Each level replaced by the largest within ± neighbourhoodBins in its frame. Blockwise running
// maxima (van Herk / Gil-Werman) make this three comparisons per bin whatever the width.
void PeakPicker::FrequencyMaxima(const Spectrogram& spectrogram, std::vector<float>& maxima) const
{
    const int bins = spectrogram.binCount;
    const int width = 2 * neighbourhoodBins_ + 1;
    const int padded = (bins + 2 * neighbourhoodBins_ + width - 1) / width * width;
    constexpr float lowest = -std::numeric_limits<float>::infinity();
    std::vector<float> row(static_cast<std::size_t>(padded), lowest);
    std::vector<float> forward(static_cast<std::size_t>(padded));
    std::vector<float> backward(static_cast<std::size_t>(padded));
    maxima.resize(spectrogram.levels.size());
    for (int frame = 0; frame < spectrogram.frameCount; ++frame) {
        const float* in = spectrogram.levels.data() + static_cast<std::ptrdiff_t>(frame) * bins;
        std::copy(in, in + bins, row.begin() + neighbourhoodBins_);
        for (int block = 0; block < padded; block += width) {
            forward[static_cast<std::size_t>(block)] = row[static_cast<std::size_t>(block)];
            for (int i = block + 1; i < block + width; ++i)
                forward[static_cast<std::size_t>(i)]
                    = std::max(forward[static_cast<std::size_t>(i - 1)], row[static_cast<std::size_t>(i)]);
            backward[static_cast<std::size_t>(block + width - 1)]
                = row[static_cast<std::size_t>(block + width - 1)];
            for (int i = block + width - 2; i >= block; --i)
                backward[static_cast<std::size_t>(i)]
                    = std::max(backward[static_cast<std::size_t>(i + 1)], row[static_cast<std::size_t>(i)]);
        }
        // Bin b covers padded positions b .. b + width - 1.
        float* out = maxima.data() + static_cast<std::ptrdiff_t>(frame) * bins;
        for (int bin = 0; bin < bins; ++bin)
            out[bin] = std::max(
                backward[static_cast<std::size_t>(bin)], forward[static_cast<std::size_t>(bin + width - 1)]);
    }
}

std::vector<Peak> PeakPicker::Pick(const Spectrogram& spectrogram, int fromFrame, int toFrame) const
{
    std::vector<float> scratch;
    return Pick(spectrogram, fromFrame, toFrame, scratch);
}

std::vector<Peak> PeakPicker::Pick(
    const Spectrogram& spectrogram, int fromFrame, int toFrame, std::vector<float>& maxima) const
{
    const int bins = spectrogram.binCount;
    const int specEnd = spectrogram.firstFrame + spectrogram.frameCount;
    toFrame = std::min(toFrame, specEnd);
    if (fromFrame >= toFrame)
        return {};
    FrequencyMaxima(spectrogram, maxima);
    // The local level a peak must rise above: the mean over ± floorHalfBins, from running sums.
    std::vector<double> sums(static_cast<std::size_t>(bins) + 1);
    auto localLevel = [&](int index) {
        const int low = std::max(0, index - floorHalfBins_);
        const int high = std::min(bins, index + floorHalfBins_ + 1);
        return static_cast<float>(
            (sums[static_cast<std::size_t>(high)] - sums[static_cast<std::size_t>(low)]) / (high - low));
    };
    auto maximumAt = [&](int frame, int index) {
        return maxima[static_cast<std::size_t>(frame - spectrogram.firstFrame)
                * static_cast<std::size_t>(bins)
            + static_cast<std::size_t>(index)];
    };

    std::vector<Peak> peaks;
    std::vector<Peak> window;
    for (int windowStart = fromFrame; windowStart < toFrame; windowStart += windowFrames_) {
        window.clear();
        const int windowEnd = std::min(toFrame, windowStart + windowFrames_);
        for (int frame = windowStart; frame < windowEnd; ++frame) {
            const float* row = spectrogram.Row(frame);
            for (int index = 0; index < bins; ++index)
                sums[static_cast<std::size_t>(index) + 1]
                    = sums[static_cast<std::size_t>(index)] + row[index];
            for (int index = 0; index < bins; ++index) {
                const float level = row[index];
                if (level != maximumAt(frame, index) || level < minLevel_)
                    continue;
                const float prominence = level - localLevel(index);
                if (prominence < minProminence_)
                    continue;
                // On a plateau the first point wins: earlier neighbours must be strictly lower.
                bool dominates = true;
                for (int other = std::max(0, index - neighbourhoodBins_); other < index && dominates; ++other)
                    dominates = row[other] < level;
                const int earliest = std::max(spectrogram.firstFrame, frame - neighbourhoodFrames_);
                const int latest = std::min(specEnd - 1, frame + neighbourhoodFrames_);
                for (int other = earliest; other < frame && dominates; ++other)
                    dominates = maximumAt(other, index) < level;
                for (int other = frame + 1; other <= latest && dominates; ++other)
                    dominates = maximumAt(other, index) <= level;
                if (dominates)
                    window.push_back({ frame, spectrogram.firstBin + index, prominence, BinOffset(row, index, bins) });
            }
        }
        if (static_cast<int>(window.size()) > peaksPerWindow_) {
            std::nth_element(window.begin(), window.begin() + peaksPerWindow_, window.end(),
                [](const Peak& a, const Peak& b) { return a.prominence > b.prominence; });
            window.resize(static_cast<std::size_t>(peaksPerWindow_));
        }
        std::sort(window.begin(), window.end(), [](const Peak& a, const Peak& b) {
            return a.frame != b.frame ? a.frame < b.frame : a.bin < b.bin;
        });
        peaks.insert(peaks.end(), window.begin(), window.end());
    }
    return peaks;
}

std::vector<Peak> PeakPicker::Thin(std::span<const Peak> peaks) const
{
    std::vector<Peak> kept;
    std::vector<Peak> window;
    auto flush = [&] {
        if (static_cast<int>(window.size()) > peaksPerWindow_) {
            std::nth_element(window.begin(), window.begin() + peaksPerWindow_, window.end(),
                [](const Peak& a, const Peak& b) { return a.prominence > b.prominence; });
            window.resize(static_cast<std::size_t>(peaksPerWindow_));
            std::sort(window.begin(), window.end(), [](const Peak& a, const Peak& b) {
                return a.frame != b.frame ? a.frame < b.frame : a.bin < b.bin;
            });
        }
        kept.insert(kept.end(), window.begin(), window.end());
        window.clear();
    };
    for (const Peak& peak : peaks) {
        if (!window.empty() && peak.frame / windowFrames_ != window.front().frame / windowFrames_)
            flush();
        window.push_back(peak);
    }
    flush();
    return kept;
}

float PeakPicker::BinOffset(const float* row, int index, int bins)
{
    if (index == 0 || index + 1 >= bins)
        return 0.0f;
    const float below = row[index - 1], at = row[index], above = row[index + 1];
    const float curvature = below - 2.0f * at + above;
    if (curvature >= 0.0f)
        return 0.0f;
    return std::clamp(0.5f * (below - above) / curvature, -0.5f, 0.5f);
}

} // namespace service::recognition
