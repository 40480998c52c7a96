#pragma once

#include "service/recognition/Landmark.h"
#include "service/recognition/Peak.h"
#include "service/recognition/RecognitionConfig.h"

#include <span>
#include <vector>

namespace service::recognition {

// Pairs each anchor peak with the nearest peaks of its target zone (a little later, not far in
// frequency) and hashes each pair. A pair's hash survives a shift in time, so matching hashes
// whose frames differ by the same amount mean the same audio at that offset.
class Landmarks {
public:
    explicit Landmarks(const RecognitionConfig& config);

    // Landmarks of the anchors whose frames lie in [fromFrame, toFrame); peaks ordered by frame,
    // holding the targets up to targetMaxFrames past toFrame.
    std::vector<Landmark> Pair(std::span<const Peak> peaks, int fromFrame, int toFrame) const;

    // The landmarks the same audio would have given at its original speed, had it been played
    // `speed` times as fast: every peak moved back (frames times speed, bins over it) and paired
    // anew. Frames are on the original's grid, counted from the peaks' frame 0.
    std::vector<Landmark> PairAtSpeed(std::span<const Peak> peaks, double speed) const;
    // The same, appended to `landmarks` with `shift` added to every frame.
    void PairAtSpeed(std::span<const Peak> peaks, double speed, std::uint32_t shift,
        std::vector<Landmark>& landmarks) const;

    // For each anchor, the later peaks it may pair with at some speed of [slowest, fastest]; the
    // others lie too close in time or too far in frequency at every one of them. A speed scan
    // pairs the same peaks at fifty speeds, where most targets looked at were too far in
    // frequency, a branch mispredicted for a quarter of them.
    struct Reach {
        double slowest { 1.0 }, fastest { 1.0 };
        std::vector<std::uint32_t> firsts; // anchor a's targets are targets[firsts[a]..firsts[a + 1])
        std::vector<std::uint32_t> targets;
    };
    Reach ReachWithin(std::span<const Peak> peaks, double slowest, double fastest) const;
    // PairAtSpeed at a speed within the reach's, from the reach's targets only: the same landmarks.
    void PairAtSpeed(std::span<const Peak> peaks, const Reach& reach, double speed, std::uint32_t shift,
        std::vector<Landmark>& landmarks) const;

    std::uint32_t Hash(int anchorBin, int targetBin, int frameDelta) const;
    int HashBits() const { return anchorBits_ + deltaBits_ + timeBits_; }

private:
    struct Moved {
        double frame;
        int bin;
    };
    // The peaks moved back from `speed`, kept between calls.
    static const std::vector<Moved>& MovedBack(std::span<const Peak> peaks, double speed);
    // Pairs each anchor of `moved` with the first fanOut of targetsOf(anchor) (later peaks, in
    // order) that lie in its target zone.
    template <class Targets>
    void PairMoved(const std::vector<Moved>& moved, Targets targetsOf, std::uint32_t shift,
        std::vector<Landmark>& landmarks) const;

    int fanOut_ { 0 };
    int minFrames_ { 0 };
    int maxFrames_ { 0 };
    int maxBins_ { 0 };
    int anchorBits_ { 0 };
    int deltaBits_ { 0 };
    int timeBits_ { 0 };
};

} // namespace service::recognition
