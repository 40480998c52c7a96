#include "service/recognition/Matcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace service::recognition {

Matcher::Matcher(const Index& index, const RecognitionConfig& config)
    : index_(index)
    , tolerance_(config.alignmentToleranceFrames)
    , distinctFrames_(config.distinctPeakFrames)
    , maxResults_(config.maxResults)
    , minVotes_(config.candidateMinVotes)
    , sameMediaRunnerUpWeight_(config.sameMediaRunnerUpWeight)
    , repeatLeadRatio_(config.repeatLeadRatio)
    , repeatRunnerUpWeight_(config.repeatRunnerUpWeight)
    , repeatMinVotes_(config.repeatMinVotes)
    , timeBits_(config.targetTimeBits)
    , minFrames_(config.targetMinFrames)
    , maxFrames_(config.targetMaxFrames)
{
}

std::vector<Landmark> Matcher::Spread(std::span<const Landmark> query, int frameSpread) const
{
    const std::uint32_t mask = (1u << timeBits_) - 1;
    std::vector<Landmark> spread;
    spread.reserve(query.size() * static_cast<std::size_t>(2 * frameSpread + 1));
    for (const Landmark& landmark : query) {
        const int frames = static_cast<int>(landmark.hash & mask);
        for (int delta = -frameSpread; delta <= frameSpread; ++delta)
            if (frames + delta >= minFrames_ && frames + delta <= maxFrames_)
                spread.push_back(
                    { (landmark.hash & ~mask) | static_cast<std::uint32_t>(frames + delta), landmark.frame });
    }
    return spread;
}

namespace {

// LSD radix sort: offsets are plain 32-bit numbers and there are tens of thousands per query,
// where a comparison sort would take most of the match's time.
void RadixSort(std::vector<std::uint32_t>& values)
{
    constexpr int bitsPerPass = 11;
    constexpr std::uint32_t buckets = 1u << bitsPerPass;
    std::vector<std::uint32_t> scratch(values.size());
    std::vector<std::uint32_t> counts(buckets);
    for (int shift = 0; shift < 32; shift += bitsPerPass) {
        std::fill(counts.begin(), counts.end(), 0);
        for (std::uint32_t value : values)
            ++counts[(value >> shift) & (buckets - 1)];
        std::uint32_t total = 0;
        for (std::uint32_t& count : counts)
            total += std::exchange(count, total);
        for (std::uint32_t value : values)
            scratch[counts[(value >> shift) & (buckets - 1)]++] = value;
        values.swap(scratch);
    }
}

} // namespace

std::vector<OffsetVotes> Matcher::CountOffsets(std::vector<std::uint32_t>& offsets)
{
    RadixSort(offsets);
    std::vector<OffsetVotes> votes;
    for (std::uint32_t offset : offsets) {
        if (!votes.empty() && votes.back().offset == offset)
            ++votes.back().count;
        else
            votes.push_back({ offset, 1 });
    }
    return votes;
}

std::vector<OffsetVotes> Matcher::Vote(std::span<const Landmark> query, const IndexedMedia* restriction,
    std::size_t postingsBudget, int frameSpread) const
{
    std::int64_t low = 0;
    std::int64_t high = std::numeric_limits<std::uint32_t>::max();
    if (restriction) {
        // A query may start a little before the media does; its offsets then fall just short.
        low = static_cast<std::int64_t>(restriction->firstFrame) - distinctFrames_;
        high = static_cast<std::int64_t>(restriction->firstFrame) + restriction->frameCount;
    }
    const std::vector<Landmark> spread = frameSpread > 0 ? Spread(query, frameSpread) : std::vector<Landmark> {};
    if (frameSpread > 0)
        query = spread;
    std::vector<std::pair<std::size_t, std::size_t>> lookups; // postings, landmark
    lookups.reserve(query.size());
    for (std::size_t i = 0; i < query.size(); ++i)
        lookups.emplace_back(index_.Postings(query[i].hash).size(), i);
    std::sort(lookups.begin(), lookups.end());

    std::vector<std::uint32_t> offsets;
    std::size_t read = 0;
    for (const auto& [count, i] : lookups) {
        if (read + count > postingsBudget)
            break;
        read += count;
        const Landmark& landmark = query[i];
        for (std::uint32_t frame : index_.Postings(landmark.hash)) {
            const std::int64_t offset = static_cast<std::int64_t>(frame) - landmark.frame;
            if (offset >= low && offset < high)
                offsets.push_back(static_cast<std::uint32_t>(offset));
        }
    }
    return CountOffsets(offsets);
}

Ranking Matcher::Rank(std::span<const OffsetVotes> votes, const IndexedMedia* restriction) const
{
    // Window sums: the votes within ± tolerance of each offset, by two pointers over the sorted list.
    std::vector<int> scores(votes.size());
    std::size_t low = 0, high = 0;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < votes.size(); ++i) {
        while (high < votes.size() && votes[high].offset <= votes[i].offset + tolerance_)
            sum += votes[high++].count;
        while (votes[low].offset < votes[i].offset - tolerance_)
            sum -= votes[low++].count;
        scores[i] = static_cast<int>(sum);
    }

    struct Best {
        int votes { 0 };
        std::size_t at { 0 };
    };
    std::map<const IndexedMedia*, Best> bestPerMedia;
    std::size_t bestAt = votes.size();
    const IndexedMedia* owner = nullptr;
    for (std::size_t i = 0; i < votes.size(); ++i) {
        if (!owner || votes[i].offset >= static_cast<std::int64_t>(owner->firstFrame) + owner->frameCount
            || votes[i].offset < static_cast<std::int64_t>(owner->firstFrame) - distinctFrames_)
            owner = index_.Owner(votes[i].offset);
        if (!owner || (restriction && owner != restriction))
            continue;
        Best& best = bestPerMedia[owner];
        if (scores[i] > best.votes)
            best = { scores[i], i };
        if (bestAt == votes.size() || scores[i] > scores[bestAt])
            bestAt = i;
    }

    Ranking ranking;
    if (bestAt == votes.size())
        return ranking;
    // The runner-up in the best alignment's own media weighs less than one in another media:
    // music repeats itself (a chorus, a loop, a drum pattern under another melody), so a second
    // alignment in the same media is expected of the right answer, where one elsewhere is not.
    const IndexedMedia* bestOwner = index_.Owner(votes[bestAt].offset);
    int sameMedia = 0, otherMedia = 0;
    for (std::size_t i = 0; i < votes.size(); ++i) {
        const std::int64_t distance = votes[i].offset - votes[bestAt].offset;
        if (std::abs(distance) <= distinctFrames_)
            continue;
        const IndexedMedia* owner = index_.Owner(votes[i].offset);
        if (owner == bestOwner)
            sameMedia = std::max(sameMedia, scores[i]);
        else if (!restriction && owner)
            otherMedia = std::max(otherMedia, scores[i]);
    }
    const bool playedAgain = !restriction && scores[bestAt] >= repeatMinVotes_
        && sameMedia >= repeatLeadRatio_ * std::max(1, otherMedia);
    const double sameMediaWeight = playedAgain ? repeatRunnerUpWeight_ : sameMediaRunnerUpWeight_;
    ranking.runnerUpVotes = std::max(otherMedia, static_cast<int>(std::ceil(sameMedia * sameMediaWeight)));
    ranking.chanceRunnerUpVotes
        = std::max(otherMedia, static_cast<int>(std::ceil(sameMedia * sameMediaRunnerUpWeight_)));
    ranking.playedAgain = playedAgain && ranking.runnerUpVotes != ranking.chanceRunnerUpVotes;
    ranking.sameMediaRunnerUpVotes = sameMedia;
    for (const auto& [media, best] : bestPerMedia) {
        if (best.votes < minVotes_)
            continue;
        const std::int64_t centre = votes[best.at].offset;
        double weighted = 0.0;
        double weight = 0.0;
        for (std::size_t j = best.at; j < votes.size() && votes[j].offset <= centre + tolerance_; ++j) {
            weighted += static_cast<double>(votes[j].offset) * votes[j].count;
            weight += votes[j].count;
        }
        for (std::size_t j = best.at; j-- > 0 && votes[j].offset >= centre - tolerance_;) {
            weighted += static_cast<double>(votes[j].offset) * votes[j].count;
            weight += votes[j].count;
        }
        ranking.candidates.push_back({ media->guid, best.votes, weighted / weight - media->firstFrame });
    }
    std::sort(
        ranking.candidates.begin(), ranking.candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.votes != b.votes ? a.votes > b.votes : a.mediaGuid < b.mediaGuid;
        });
    if (static_cast<int>(ranking.candidates.size()) > maxResults_)
        ranking.candidates.resize(static_cast<std::size_t>(maxResults_));
    return ranking;
}

void ConfirmPlayedAgain(Ranking& ranking, const Ranking& other, int distinctFrames, double lead)
{
    if (!ranking.playedAgain)
        return;
    const bool samePlace = !ranking.candidates.empty() && !other.candidates.empty()
        && ranking.candidates.front().mediaGuid == other.candidates.front().mediaGuid
        && std::abs(ranking.candidates.front().framesIntoMedia - other.candidates.front().framesIntoMedia)
            <= distinctFrames
        && other.candidates.front().votes >= lead * other.sameMediaRunnerUpVotes;
    if (samePlace)
        return;
    ranking.playedAgain = false;
    ranking.runnerUpVotes = ranking.chanceRunnerUpVotes;
}

} // namespace service::recognition
