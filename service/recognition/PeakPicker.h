#pragma once

#include "service/recognition/Peak.h"
#include "service/recognition/RecognitionConfig.h"
#include "service/recognition/Spectrogram.h"

#include <span>
#include <vector>

namespace service::recognition {

// Picks spectral peaks: points that dominate their time-frequency neighbourhood and rise above
// the local level by a margin, thinned to a steady number per second (the most prominent of
// each rate window win). The answer for a frame depends only on the frames around it, so audio
// fingerprinted in pieces gives the same peaks as in one go.
class PeakPicker {
public:
    explicit PeakPicker(const RecognitionConfig& config);

    // Peaks of frames [fromFrame, toFrame), ordered by frame then bin. fromFrame is a multiple of
    // peakRateWindowFrames; the spectrogram holds peakNeighbourhoodFrames of context on both sides
    // wherever the audio has it.
    std::vector<Peak> Pick(const Spectrogram& spectrogram, int fromFrame, int toFrame) const;
    // The same with `scratch` as working memory, reused from one call to the next.
    std::vector<Peak> Pick(
        const Spectrogram& spectrogram, int fromFrame, int toFrame, std::vector<float>& scratch) const;

    // The same, and in the same pass the peaks `narrower` would pick: a picker of a narrower or
    // equal neighbourhood, with the same local level, prominence, level floor and rate window
    // (else it picks on its own), at its own density.
    std::vector<Peak> PickAlongside(const Spectrogram& spectrogram, int fromFrame, int toFrame,
        std::vector<float>& scratch, const PeakPicker& narrower, std::vector<Peak>& narrowerPeaks) const;

    int PeaksPerWindow() const { return peaksPerWindow_; }

    // Of peaks picked at a higher density (ordered by frame then bin, windows from frame 0), the
    // ones this picker would have kept: the most prominent of each rate window.
    std::vector<Peak> Thin(std::span<const Peak> peaks) const;

private:
    int neighbourhoodBins_ { 0 };
    int neighbourhoodFrames_ { 0 };
    int floorHalfBins_ { 0 };
    float minProminence_ { 0.0f };
    float minLevel_ { 0.0f };
    int windowFrames_ { 0 };
    int peaksPerWindow_ { 0 };

    bool CanPickAlongside(const PeakPicker& narrower) const;
    std::vector<Peak> PickBoth(const Spectrogram& spectrogram, int fromFrame, int toFrame,
        std::vector<float>& scratch, const PeakPicker* narrower, std::vector<Peak>* narrowerPeaks) const;
    static float BinOffset(const float* row, int index, int bins);
};

} // namespace service::recognition
