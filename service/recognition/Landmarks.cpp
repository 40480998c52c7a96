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
    return whole + (part >= 0.5) - (part <= -0.5);
}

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
    if (maxFrames_ >= (1 << timeBits_) || 2 * maxBins_ >= (1 << deltaBits_)
        || highestBin >= (1 << anchorBits_))
        throw std::invalid_argument("Landmark target zone does not fit the hash bits");
}

std::uint32_t Landmarks::Hash(int anchorBin, int targetBin, int frameDelta) const
{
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
        if (a.frame < fromFrame || a.frame >= toFrame)
            continue;
        int paired = 0;
        for (std::size_t target = anchor + 1; target < peaks.size() && paired < fanOut_; ++target) {
            const Peak& b = peaks[target];
            const int frames = b.frame - a.frame;
            if (frames > maxFrames_)
                break;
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

void Landmarks::PairAtSpeed(
    std::span<const Peak> peaks, double speed, std::uint32_t shift, std::vector<Landmark>& landmarks) const
{
    struct Moved {
        double frame;
        int bin;
    };
    // Kept between calls: a speed scan pairs the peaks at fifty speeds.
    thread_local std::vector<Moved> movedPeaks;
    std::vector<Moved>& moved = movedPeaks;
    moved.clear();
    for (const Peak& peak : peaks)
        moved.push_back({ peak.frame * speed, static_cast<int>(Round((peak.bin + peak.binOffset) / speed)) });
    const int highestBin = (1 << anchorBits_) - 1;
    landmarks.reserve(landmarks.size() + peaks.size() * static_cast<std::size_t>(fanOut_));
    for (std::size_t anchor = 0; anchor < moved.size(); ++anchor) {
        const Moved& a = moved[anchor];
        if (a.bin < 0 || a.bin > highestBin)
            continue;
        int paired = 0;
        for (std::size_t target = anchor + 1; target < moved.size() && paired < fanOut_; ++target) {
            const Moved& b = moved[target];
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

} // namespace service::recognition
