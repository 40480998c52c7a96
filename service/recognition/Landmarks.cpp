/*
 * Turns spectral peaks into hashed landmarks by pairing each anchor with later peaks in a bounded
 * zone of time and frequency. Pair works on the peaks' whole frames and bins, while PairAtSpeed
 * first rescales them through MovedBack and then pairs them in PairMoved. For many speeds over the
 * same peaks, ReachWithin is called once to list the possible targets, and the PairAtSpeed
 * overload taking that reach tests only those. Peaks must come ordered by frame, as the searches
 * stop at the first target past the zone.
 */
#include "service/recognition/Landmarks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace service::recognition {
namespace {

// std::lround, without its library call: a speed look rounds some hundred thousand positions,
// where the call took a tenth of the look. Exact below 2^52, far past any frame or bin.
long Round(double value)
{
    const auto whole = static_cast<long>(value);
    const double part = value - static_cast<double>(whole);
    // Halves go away from zero: 2.5 leaves a part of 0.5 and gives 3, and -2.5 leaves -0.5 and
    // gives -3.
    return whole + (part >= 0.5) - (part <= -0.5);
}

// The indices from `first` up to `last`, exclusive, for a range-for: the library's iota view
// does not build with clang against every libstdc++ we build on.
struct IndicesFrom {
    struct Iterator {
        std::size_t at;
        std::size_t operator*() const { return at; }
        Iterator& operator++()
        {
            ++at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at != other.at; }
    };
    std::size_t first, last;
    Iterator begin() const { return { first }; }
    // Iterators are compared for inequality only, so a `first` beyond `last` must yield an empty
    // range or the loop would run past its end.
    Iterator end() const { return { std::max(first, last) }; }
};

} // namespace

Landmarks::Landmarks(const RecognitionConfig& config)
    : fanOut_(config.fanOut)
    , minFrames_(config.targetMinFrames)
    , maxFrames_(config.targetMaxFrames)
    , maxBins_(config.targetMaxBins)
    , anchorBits_(config.anchorFrequencyBits)
    , deltaBits_(config.targetDeltaBits)
    , timeBits_(config.targetTimeBits)
{
    const double binHz = static_cast<double>(config.analysisRate) / config.frameSize;
    const auto highestBin = static_cast<int>(config.maxFrequencyHz / binHz);
    // Each hash field must hold its largest value, since Hash does not mask them. The bin
    // difference has a sign, so its field needs room for twice maxBins_: with 6 bits and a limit
    // of 31, the stored values run from 1 to 63.
    if (maxFrames_ >= (1 << timeBits_) || 2 * maxBins_ >= (1 << deltaBits_)
        || highestBin >= (1 << anchorBits_))
        throw std::invalid_argument("Landmark target zone does not fit the hash bits");
}

std::uint32_t Landmarks::Hash(int anchorBin, int targetBin, int frameDelta) const
{
    // Half the field's range is added to make the difference non-negative. With 6 delta and 6 time
    // bits, anchor bin 100, target bin 97 and 5 frames give delta 29 and hash 100 * 4096 + 29 * 64
    // + 5 = 411461.
    const auto delta = static_cast<std::uint32_t>(targetBin - anchorBin + (1 << (deltaBits_ - 1)));
    return (static_cast<std::uint32_t>(anchorBin) << (deltaBits_ + timeBits_)) | (delta << timeBits_)
        | static_cast<std::uint32_t>(frameDelta);
}

std::vector<Landmark> Landmarks::Pair(std::span<const Peak> peaks, int fromFrame, int toFrame) const
{
    std::vector<Landmark> landmarks;
    landmarks.reserve(peaks.size() * static_cast<std::size_t>(fanOut_));
    for (std::size_t anchor = 0; anchor < peaks.size(); ++anchor) {
        const Peak& a = peaks[anchor];
        // Peaks outside the range are skipped as anchors but still serve as targets of anchors
        // inside it.
        if (a.frame < fromFrame || a.frame >= toFrame)
            continue;
        int paired = 0;
        for (std::size_t target = anchor + 1; target < peaks.size() && paired < fanOut_; ++target) {
            const Peak& b = peaks[target];
            const int frames = b.frame - a.frame;
            if (frames > maxFrames_)
                break;
            // A target outside the zone does not use up the fan-out, so the search goes on to the
            // next peak.
            if (frames < minFrames_ || std::abs(b.bin - a.bin) > maxBins_)
                continue;
            landmarks.push_back({ Hash(a.bin, b.bin, frames), static_cast<std::uint32_t>(a.frame) });
            ++paired;
        }
    }
    return landmarks;
}

std::vector<Landmark> Landmarks::PairAtSpeed(std::span<const Peak> peaks, double speed) const
{
    std::vector<Landmark> landmarks;
    PairAtSpeed(peaks, speed, 0, landmarks);
    return landmarks;
}

// The result is one buffer per thread, overwritten by that thread's next call, so use it up before
// calling again.
const std::vector<Landmarks::Moved>& Landmarks::MovedBack(std::span<const Peak> peaks, double speed)
{
    // Kept between calls: a speed scan pairs the peaks at fifty speeds.
    thread_local std::vector<Moved> moved;
    moved.clear();
    // Frames stay fractional so that PairMoved can round differences rather than positions. At
    // speed 1.25, a peak at frame 101 and bin 50 with no offset moves to frame 126.25 and bin 40.
    for (const Peak& peak : peaks)
        moved.push_back({ peak.frame * speed, static_cast<int>(Round((peak.bin + peak.binOffset) / speed)) });
    return moved;
}

template <class Targets>
void Landmarks::PairMoved(const std::vector<Moved>& moved, Targets targetsOf, std::uint32_t shift,
    std::vector<Landmark>& landmarks) const
{
    const int highestBin = (1 << anchorBits_) - 1;
    landmarks.reserve(landmarks.size() + moved.size() * static_cast<std::size_t>(fanOut_));
    for (std::size_t anchor = 0; anchor < moved.size(); ++anchor) {
        const Moved& a = moved[anchor];
        // Dividing by a speed below 1 raises bins, which can push an anchor past its hash field.
        // Targets need no such test, as only their difference from the anchor is hashed.
        if (a.bin < 0 || a.bin > highestBin)
            continue;
        int paired = 0;
        for (const std::size_t target : targetsOf(anchor)) {
            if (paired == fanOut_)
                break;
            const Moved& b = moved[target];
            // Frames only grow from one target to the next: past the zone, the rest are too.
            const auto frames = static_cast<int>(Round(b.frame - a.frame));
            if (frames > maxFrames_)
                break;
            if (frames < minFrames_ || std::abs(b.bin - a.bin) > maxBins_)
                continue;
            landmarks.push_back(
                { Hash(a.bin, b.bin, frames), static_cast<std::uint32_t>(Round(a.frame)) + shift });
            ++paired;
        }
    }
}

void Landmarks::PairAtSpeed(
    std::span<const Peak> peaks, double speed, std::uint32_t shift, std::vector<Landmark>& landmarks) const
{
    const auto& moved = MovedBack(peaks, speed);
    PairMoved(
        moved,
        [&](std::size_t anchor) {
            return IndicesFrom { anchor + 1, moved.size() };
        },
        shift, landmarks);
}

// Builds a superset of the targets valid at each speed in the range. The exact zone test is left
// to PairMoved, so the spare margins cost a few extra checks but lose no landmark.
Landmarks::Reach Landmarks::ReachWithin(std::span<const Peak> peaks, double slowest, double fastest) const
{
    // Bounds with a bin and a frame to spare, against the rounding of the moved positions.
    Reach reach { slowest, fastest, {}, {} };
    reach.firsts.reserve(peaks.size() + 1);
    for (std::size_t anchor = 0; anchor < peaks.size(); ++anchor) {
        reach.firsts.push_back(static_cast<std::uint32_t>(reach.targets.size()));
        const Peak& a = peaks[anchor];
        const double anchorBin = a.bin + a.binOffset;
        for (std::size_t target = anchor + 1; target < peaks.size(); ++target) {
            const Peak& b = peaks[target];
            const int frames = b.frame - a.frame;
            // Beyond the zone at the slowest speed: beyond it at every speed, as are the rest.
            if (frames * slowest > maxFrames_ + 1.0)
                break;
            if (frames * fastest < minFrames_ - 1.0)
                continue;
            // Moving back divides bin distances by the speed, so the fastest speed admits the
            // widest original distance. A limit of 31 bins at 1.25 allows up to 41.25.
            if (std::abs(b.bin + b.binOffset - anchorBin) > (maxBins_ + 2.0) * fastest)
                continue;
            reach.targets.push_back(static_cast<std::uint32_t>(target));
        }
    }
    // A closing entry gives the last anchor an end for its targets, and leaves a single 0 when
    // there are no peaks.
    reach.firsts.push_back(static_cast<std::uint32_t>(reach.targets.size()));
    return reach;
}

void Landmarks::PairAtSpeed(std::span<const Peak> peaks, const Reach& reach, double speed,
    std::uint32_t shift, std::vector<Landmark>& landmarks) const
{
    // The reach holds indices into the peaks it was built from, so the same peaks must be passed
    // here in the same order. The count is compared because firsts is read at anchor + 1 for each
    // of them.
    if (speed < reach.slowest || speed > reach.fastest || reach.firsts.size() != peaks.size() + 1)
        throw std::invalid_argument("Pairing at a speed outside the reach it was given");
    PairMoved(
        MovedBack(peaks, speed),
        [&](std::size_t anchor) {
            return std::span<const std::uint32_t>(
                reach.targets.data() + reach.firsts[anchor], reach.targets.data() + reach.firsts[anchor + 1]);
        },
        shift, landmarks);
}

} // namespace service::recognition
