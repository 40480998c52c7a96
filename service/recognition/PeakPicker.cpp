#include "service/recognition/PeakPicker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

namespace {

// Each level of a frame replaced by the largest within ± halfWidth bins of it, for the frames
// around the one a picker looks at: rows are made in frame order as they are first needed and
// kept in a ring of 2 x halfFrames + 1, all that the time neighbourhood reaches, so they stay
// in cache. Blockwise running maxima (van Herk / Gil-Werman) make this three comparisons per
// bin whatever the width.
class RowMaxima {
public:
    RowMaxima(const Spectrogram& spectrogram, int halfWidth, int halfFrames, float* ring)
        : spectrogram_(spectrogram)
        , halfWidth_(halfWidth)
        , width_(2 * halfWidth + 1)
        , padded_((spectrogram.binCount + 2 * halfWidth + width_ - 1) / width_ * width_)
        , rows_(2 * halfFrames + 1)
        , ring_(ring)
        , made_(spectrogram.firstFrame - 1)
        , row_(static_cast<std::size_t>(padded_), -std::numeric_limits<float>::infinity())
        , forward_(static_cast<std::size_t>(padded_))
        , backward_(static_cast<std::size_t>(padded_))
    {
    }

    static std::size_t RingSize(const Spectrogram& spectrogram, int halfFrames)
    {
        return static_cast<std::size_t>(2 * halfFrames + 1) * static_cast<std::size_t>(spectrogram.binCount);
    }

    // The row of `frame`, with every row up to it made; valid until a row halfFrames x 2 + 1
    // later is asked for.
    const float* Row(int frame)
    {
        while (made_ < frame)
            Make(++made_);
        return Slot(frame);
    }

private:
    const Spectrogram& spectrogram_;
    int halfWidth_, width_, padded_, rows_;
    float* ring_;
    int made_;
    std::vector<float> row_, forward_, backward_;

    float* Slot(int frame) const
    {
        return ring_
            + static_cast<std::ptrdiff_t>((frame - spectrogram_.firstFrame) % rows_) * spectrogram_.binCount;
    }

    void Make(int frame)
    {
        const int bins = spectrogram_.binCount;
        const float* in = spectrogram_.Row(frame);
        std::copy(in, in + bins, row_.begin() + halfWidth_);
        for (int block = 0; block < padded_; block += width_) {
            forward_[static_cast<std::size_t>(block)] = row_[static_cast<std::size_t>(block)];
            for (int i = block + 1; i < block + width_; ++i)
                forward_[static_cast<std::size_t>(i)]
                    = std::max(forward_[static_cast<std::size_t>(i - 1)], row_[static_cast<std::size_t>(i)]);
            backward_[static_cast<std::size_t>(block + width_ - 1)]
                = row_[static_cast<std::size_t>(block + width_ - 1)];
            for (int i = block + width_ - 2; i >= block; --i)
                backward_[static_cast<std::size_t>(i)]
                    = std::max(backward_[static_cast<std::size_t>(i + 1)], row_[static_cast<std::size_t>(i)]);
        }
        // Bin b covers padded positions b .. b + width - 1.
        float* out = Slot(frame);
        for (int bin = 0; bin < bins; ++bin)
            out[bin] = std::max(backward_[static_cast<std::size_t>(bin)],
                forward_[static_cast<std::size_t>(bin + width_ - 1)]);
    }
};

} // namespace

std::vector<Peak> PeakPicker::Pick(const Spectrogram& spectrogram, int fromFrame, int toFrame) const
{
    std::vector<float> scratch;
    return Pick(spectrogram, fromFrame, toFrame, scratch);
}

std::vector<Peak> PeakPicker::Pick(
    const Spectrogram& spectrogram, int fromFrame, int toFrame, std::vector<float>& scratch) const
{
    return PickBoth(spectrogram, fromFrame, toFrame, scratch, nullptr, nullptr);
}

bool PeakPicker::CanPickAlongside(const PeakPicker& narrower) const
{
    return narrower.neighbourhoodBins_ <= neighbourhoodBins_
        && narrower.neighbourhoodFrames_ <= neighbourhoodFrames_ && narrower.floorHalfBins_ == floorHalfBins_
        && narrower.minProminence_ == minProminence_ && narrower.minLevel_ == minLevel_
        && narrower.windowFrames_ == windowFrames_;
}

std::vector<Peak> PeakPicker::PickAlongside(const Spectrogram& spectrogram, int fromFrame, int toFrame,
    std::vector<float>& scratch, const PeakPicker& narrower, std::vector<Peak>& narrowerPeaks) const
{
    if (!CanPickAlongside(narrower)) {
        narrowerPeaks = narrower.Pick(spectrogram, fromFrame, toFrame, scratch);
        return Pick(spectrogram, fromFrame, toFrame, scratch);
    }
    return PickBoth(spectrogram, fromFrame, toFrame, scratch, &narrower, &narrowerPeaks);
}

// One pass for this picker's peaks and, with `narrower`, a narrower picker's: a point that
// dominates the wider neighbourhood dominates the narrower one, so the narrower's candidates
// hold every candidate of the wider, and the local level is the same for both.
std::vector<Peak> PeakPicker::PickBoth(const Spectrogram& spectrogram, int fromFrame, int toFrame,
    std::vector<float>& scratch, const PeakPicker* narrower, std::vector<Peak>* narrowerPeaks) const
{
    const int bins = spectrogram.binCount;
    const int specEnd = spectrogram.firstFrame + spectrogram.frameCount;
    toFrame = std::min(toFrame, specEnd);
    if (narrowerPeaks)
        narrowerPeaks->clear();
    if (fromFrame >= toFrame)
        return {};
    const int narrowFrames = narrower ? narrower->neighbourhoodFrames_ : 0;
    const std::size_t wideRing = RowMaxima::RingSize(spectrogram, neighbourhoodFrames_);
    scratch.resize(wideRing + (narrower ? RowMaxima::RingSize(spectrogram, narrowFrames) : 0));
    RowMaxima wide(spectrogram, neighbourhoodBins_, neighbourhoodFrames_, scratch.data());
    std::optional<RowMaxima> narrow;
    if (narrower)
        narrow.emplace(spectrogram, narrower->neighbourhoodBins_, narrowFrames, scratch.data() + wideRing);
    // The local level a peak must rise above: the mean over ± floorHalfBins, from running sums.
    std::vector<double> sums(static_cast<std::size_t>(bins) + 1);
    auto localLevel = [&](int index) {
        const int low = std::max(0, index - floorHalfBins_);
        const int high = std::min(bins, index + floorHalfBins_ + 1);
        return static_cast<float>(
            (sums[static_cast<std::size_t>(high)] - sums[static_cast<std::size_t>(low)]) / (high - low));
    };
    // The maxima rows of the frames around one, earliest first, and the index of its own.
    struct Around {
        std::vector<const float*> rows;
        int self { 0 };
    };
    auto around = [&](RowMaxima& maxima, int halfFrames, int frame, Around& out) {
        const int earliest = std::max(spectrogram.firstFrame, frame - halfFrames);
        const int latest = std::min(specEnd - 1, frame + halfFrames);
        out.rows.clear();
        for (int other = earliest; other <= latest; ++other)
            out.rows.push_back(maxima.Row(other));
        out.self = frame - earliest;
    };
    // On a plateau the first point wins: earlier neighbours must be strictly lower.
    auto dominates = [&](const Around& maxima, int halfBins, const float* row, int index, float level) {
        for (int other = std::max(0, index - halfBins); other < index; ++other)
            if (row[other] >= level)
                return false;
        for (int other = 0; other < maxima.self; ++other)
            if (maxima.rows[static_cast<std::size_t>(other)][index] >= level)
                return false;
        for (auto other = static_cast<std::size_t>(maxima.self) + 1; other < maxima.rows.size(); ++other)
            if (maxima.rows[other][index] > level)
                return false;
        return true;
    };
    auto keepMostProminent = [](std::vector<Peak>& window, int perWindow, std::vector<Peak>& into) {
        if (static_cast<int>(window.size()) > perWindow) {
            std::nth_element(window.begin(), window.begin() + perWindow, window.end(),
                [](const Peak& a, const Peak& b) { return a.prominence > b.prominence; });
            window.resize(static_cast<std::size_t>(perWindow));
        }
        std::sort(window.begin(), window.end(), [](const Peak& a, const Peak& b) {
            return a.frame != b.frame ? a.frame < b.frame : a.bin < b.bin;
        });
        into.insert(into.end(), window.begin(), window.end());
    };

    std::vector<Peak> peaks;
    std::vector<Peak> window, narrowerWindow;
    Around wideAround, narrowAround;
    for (int windowStart = fromFrame; windowStart < toFrame; windowStart += windowFrames_) {
        window.clear();
        narrowerWindow.clear();
        const int windowEnd = std::min(toFrame, windowStart + windowFrames_);
        for (int frame = windowStart; frame < windowEnd; ++frame) {
            const float* row = spectrogram.Row(frame);
            for (int index = 0; index < bins; ++index)
                sums[static_cast<std::size_t>(index) + 1]
                    = sums[static_cast<std::size_t>(index)] + row[index];
            around(wide, neighbourhoodFrames_, frame, wideAround);
            if (narrow)
                around(*narrow, narrowFrames, frame, narrowAround);
            const float* wideMax = wideAround.rows[static_cast<std::size_t>(wideAround.self)];
            // A candidate must top the narrowest neighbourhood picked for.
            const float* candidateMax
                = narrow ? narrowAround.rows[static_cast<std::size_t>(narrowAround.self)] : wideMax;
            for (int index = 0; index < bins; ++index) {
                const float level = row[index];
                if (level != candidateMax[index] || level < minLevel_)
                    continue;
                const float prominence = level - localLevel(index);
                if (prominence < minProminence_)
                    continue;
                const bool inNarrower
                    = narrow && dominates(narrowAround, narrower->neighbourhoodBins_, row, index, level);
                const bool inWider
                    = level == wideMax[index] && dominates(wideAround, neighbourhoodBins_, row, index, level);
                if (!inNarrower && !inWider)
                    continue;
                const Peak peak { frame, spectrogram.firstBin + index, prominence,
                    BinOffset(row, index, bins) };
                if (inNarrower)
                    narrowerWindow.push_back(peak);
                if (inWider)
                    window.push_back(peak);
            }
        }
        keepMostProminent(window, peaksPerWindow_, peaks);
        if (narrower)
            keepMostProminent(narrowerWindow, narrower->peaksPerWindow_, *narrowerPeaks);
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
