#include "service/recognition/Matcher.h"

#include "service/recognition/MatchCosts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <span>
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
    , exactMinVotes_(config.exactMinVotes)
    , exactMinRatio_(config.exactMinRatio)
    , ownEvidenceMinLead_(config.ownEvidenceMinLead)
    , ownEvidenceMinZ_(config.ownEvidenceMinZ)
    , otherLookMinZ_(config.otherLookMinZ)
    , timeBits_(config.targetTimeBits)
    , minFrames_(config.targetMinFrames)
    , maxFrames_(config.targetMaxFrames)
    , gapFrames_(config.mediaGapFrames)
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

// LSD radix sort: offsets are plain 32-bit numbers and there are thousands per look, where a
// comparison sort would take most of the match's time. Over the bits the offsets use, in passes
// of up to 12 bits from a thousand offsets on (two for a timeline of 100 h, where bytes take
// three), which took a quarter off the tens of thousands of a look at the normal speed, a fifth
// off the two thousand of a speed scan's trial and two fifths off the ten thousand of a speed's
// close look (bench_matching); a byte a pass below that, where 4 096 counts would outweigh the
// offsets.
void RadixSort(std::vector<std::uint32_t>& values)
{
    constexpr std::size_t manyValues = 1024;
    std::uint32_t used = 0;
    for (std::uint32_t value : values)
        used |= value;
    const auto bits = static_cast<int>(std::bit_width(used));
    if (bits == 0)
        return;
    const int widest = values.size() >= manyValues ? 12 : 8;
    const int passes = (bits + widest - 1) / widest;
    const int bitsPerPass = (bits + passes - 1) / passes;
    const std::uint32_t mask = (1u << bitsPerPass) - 1;
    // Kept between calls: a speed look sorts some fifty times.
    thread_local std::vector<std::uint32_t> scratch, counts;
    scratch.resize(values.size());
    // Every pass's counts in one read of the offsets: a look's tens of thousands fill more than
    // the core's own cache together with their copy, so each read costs.
    const std::size_t digits = std::size_t { mask } + 1;
    counts.assign(digits * static_cast<std::size_t>(passes), 0);
    if (passes == 2) {
        for (std::uint32_t value : values) {
            ++counts[value & mask];
            ++counts[digits + ((value >> bitsPerPass) & mask)];
        }
    } else {
        for (std::uint32_t value : values)
            for (int pass = 0; pass < passes; ++pass)
                ++counts[digits * static_cast<std::size_t>(pass) + ((value >> (pass * bitsPerPass)) & mask)];
    }
    for (int pass = 0; pass < passes; ++pass) {
        const std::span<std::uint32_t> starts(
            counts.data() + digits * static_cast<std::size_t>(pass), digits);
        std::uint32_t total = 0;
        for (std::uint32_t& count : starts)
            total += std::exchange(count, total);
        const int shift = pass * bitsPerPass;
        for (std::uint32_t value : values)
            scratch[starts[(value >> shift) & mask]++] = value;
        values.swap(scratch);
    }
}

} // namespace

std::vector<OffsetVotes> Matcher::CountOffsets(std::vector<std::uint32_t>& offsets)
{
    RadixSort(offsets);
    std::vector<OffsetVotes> votes;
    votes.reserve(offsets.size());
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
    std::vector<std::uint32_t> offsets = Offsets(query, restriction, postingsBudget, frameSpread);
    StageClock clock(CostedLookNow());
    std::vector<OffsetVotes> votes = CountOffsets(offsets);
    clock.Lap(&LookCosts::countMs);
    if (LookCosts* costs = clock.costs())
        costs->offsets += votes.size();
    return votes;
}

std::vector<std::uint32_t> Matcher::Offsets(std::span<const Landmark> query, const IndexedMedia* restriction,
    std::size_t postingsBudget, int frameSpread) const
{
    std::int64_t low = 0;
    std::int64_t high = std::numeric_limits<std::uint32_t>::max();
    if (restriction) {
        // A query may start a little before the media does; its offsets then fall just short.
        low = static_cast<std::int64_t>(restriction->firstFrame) - distinctFrames_;
        high = static_cast<std::int64_t>(restriction->firstFrame) + restriction->frameCount;
    }
    StageClock clock(CostedLookNow());
    const std::vector<Landmark> spread = frameSpread > 0 ? Spread(query, frameSpread) : std::vector<Landmark> {};
    if (frameSpread > 0)
        query = spread;
    clock.Lap(&LookCosts::queryMs);
    // Each hash is looked up once. A landmark with no postings adds nothing, and one with more
    // than the whole budget is never read, as every landmark read before it leaves less.
    // Lookups wait on memory, one after another unless asked for ahead: the directory slot
    // `slotAhead` lookups before, the slot's hashes `entriesAhead` before.
    constexpr std::size_t slotAhead = 16, entriesAhead = 8;
    std::vector<std::span<const std::uint32_t>> found(query.size());
    for (std::size_t i = 0; i < query.size(); ++i) {
        if (i + slotAhead < query.size())
            index_.PrefetchSlot(query[i + slotAhead].hash);
        if (i + entriesAhead < query.size())
            index_.PrefetchEntries(query[i + entriesAhead].hash);
        found[i] = index_.Postings(query[i].hash);
    }

    // Read rarest first until the next would overrun the budget, ties in query order, is: every
    // landmark with fewer postings than some `cut`, and the first `atCut` of those with exactly
    // as many. Found from counts of the postings sizes, without sorting the landmarks, which
    // took as long as the lookups; the offsets come out the same, counted in offset order.
    constexpr std::size_t fewPostings = 256; // sizes counted in a table; larger ones are rare
    std::array<std::size_t, fewPostings> ofSize {};
    std::vector<std::size_t> larger;
    for (const auto& postings : found) {
        const std::size_t size = postings.size();
        if (size == 0 || size > postingsBudget)
            continue;
        if (size < fewPostings)
            ++ofSize[size];
        else
            larger.push_back(size);
    }
    std::size_t cut = std::numeric_limits<std::size_t>::max(), atCut = 0, read = 0;
    for (std::size_t size = 1; size < fewPostings && cut == std::numeric_limits<std::size_t>::max(); ++size) {
        if (read + ofSize[size] * size <= postingsBudget) {
            read += ofSize[size] * size;
        } else {
            cut = size;
            atCut = (postingsBudget - read) / size;
        }
    }
    if (cut == std::numeric_limits<std::size_t>::max()) {
        std::sort(larger.begin(), larger.end());
        std::size_t sameSize = 0;
        for (std::size_t next = 0; next < larger.size(); ++next) {
            sameSize = next > 0 && larger[next] == larger[next - 1] ? sameSize + 1 : 0;
            if (read + larger[next] > postingsBudget) {
                cut = larger[next];
                atCut = sameSize;
                break;
            }
            read += larger[next];
        }
    }

    clock.Lap(&LookCosts::lookupMs);

    std::vector<std::uint32_t> offsets;
    offsets.reserve(std::min(postingsBudget, read + cut * atCut));
    constexpr std::size_t postingsAhead = 8;
    for (std::size_t i = 0; i < query.size(); ++i) {
        if (i + postingsAhead < query.size())
            __builtin_prefetch(found[i + postingsAhead].data());
        const std::span<const std::uint32_t> postings = found[i];
        if (postings.empty() || postings.size() > cut || postings.size() > postingsBudget)
            continue;
        if (postings.size() == cut) {
            if (atCut == 0)
                continue;
            --atCut;
        }
        const auto frame = static_cast<std::int64_t>(query[i].frame);
        for (std::uint32_t at : postings) {
            const std::int64_t offset = static_cast<std::int64_t>(at) - frame;
            if (offset >= low && offset < high)
                offsets.push_back(static_cast<std::uint32_t>(offset));
        }
    }
    clock.Lap(&LookCosts::gatherMs);
    if (LookCosts* costs = clock.costs()) {
        costs->landmarks += query.size();
        costs->postings += offsets.size();
    }
    return offsets;
}

std::vector<int> Matcher::Scores(std::span<const OffsetVotes> votes) const
{
    // Window sums: the votes within ± tolerance of each offset. The offsets are distinct and in
    // order, so those within it are among its `tolerance` neighbours on either side, and each
    // pair of neighbours near enough adds its votes to both, without a branch: two pointers
    // stopped on a branch the crowded offsets of a look made unpredictable (a fifth of a look's
    // offsets lie in the best's own media, which is like itself), and cost twice as much.
    std::vector<int> scores(votes.size());
    for (std::size_t i = 0; i < votes.size(); ++i)
        scores[i] = static_cast<int>(votes[i].count);
    for (std::size_t apart = 1; apart <= static_cast<std::size_t>(tolerance_); ++apart) {
        for (std::size_t i = apart; i < votes.size(); ++i) {
            const bool near = votes[i].offset - votes[i - apart].offset <= tolerance_;
            scores[i] += near ? static_cast<int>(votes[i - apart].count) : 0;
            scores[i - apart] += near ? static_cast<int>(votes[i].count) : 0;
        }
    }
    return scores;
}

int Matcher::TopVotes(std::span<const OffsetVotes> votes, const IndexedMedia* restriction) const
{
    StageClock clock(CostedLookNow());
    const std::vector<int> scores = Scores(votes);
    // Only an offset that would raise the best needs its owner: a few of the thousands.
    int top = 0;
    for (std::size_t i = 0; i < votes.size(); ++i) {
        if (scores[i] <= top)
            continue;
        const IndexedMedia* owner = index_.Owner(votes[i].offset);
        if (owner && (!restriction || owner == restriction))
            top = scores[i];
    }
    clock.Lap(&LookCosts::rankMs);
    return top >= minVotes_ ? top : 0;
}

namespace {

// Moves the offsets that may have company within ± tolerance to `company`, in no order, and
// leaves the others, each alone in its window, at the front of `offsets`. Two bitmaps of
// `bitsPerOffset` bits an offset over the offsets' low bits say which positions occur once and
// which twice or more; an offset whose position occurs twice, or whose neighbours within the
// tolerance occur at all, may have company. Offsets that share low bits by chance go with
// the company, each scoring what it would alone; none with company stays behind.
void SplitByCompany(std::vector<std::uint32_t>& offsets, std::vector<std::uint32_t>& company, int tolerance,
    std::size_t bitsPerOffset)
{
    const std::size_t bits = std::max<std::size_t>(std::bit_ceil(bitsPerOffset * offsets.size()),
        std::bit_ceil(4 * static_cast<std::size_t>(tolerance) + 64));
    const std::uint32_t positionMask = static_cast<std::uint32_t>(bits - 1);
    thread_local std::vector<std::uint64_t> onceMap, twiceMap;
    onceMap.assign(bits / 64, 0);
    twiceMap.assign(bits / 64, 0);
    std::uint64_t* once = onceMap.data();
    std::uint64_t* twice = twiceMap.data();
    auto isSet = [](const std::uint64_t* map, std::uint32_t position) {
        return (map[position >> 6] >> (position & 63)) & 1;
    };
    for (std::uint32_t offset : offsets) {
        const std::uint32_t position = offset & positionMask;
        const std::uint64_t bit = std::uint64_t { 1 } << (position & 63);
        twice[position >> 6] |= once[position >> 6] & bit;
        once[position >> 6] |= bit;
    }
    // Written to both sides and kept on one, without a branch: half of a look's offsets may
    // have company, which no predictor guesses.
    company.resize(offsets.size());
    std::size_t alone = 0, with = 0;
    for (std::uint32_t offset : offsets) {
        const std::uint32_t position = offset & positionMask;
        std::uint64_t near = isSet(twice, position);
        for (int delta = 1; delta <= tolerance; ++delta)
            near |= isSet(once, (position + delta) & positionMask)
                | isSet(once, (position - delta) & positionMask);
        company[with] = offset;
        with += near;
        offsets[alone] = offset;
        alone += 1 - near;
    }
    offsets.resize(alone);
    company.resize(with);
}

} // namespace

int Matcher::TopVotesOf(std::vector<std::uint32_t> offsets, const IndexedMedia* restriction) const
{
    StageClock clock(CostedLookNow());
    // Nearly every offset of a trial is alone within the tolerance, and its window holds itself
    // alone: only the offsets with company need sorting. A trial's 2 000 offsets: 22 -> 10 us in
    // bench_matching.
    thread_local std::vector<std::uint32_t> company;
    SplitByCompany(offsets, company, tolerance_, 64);
    const std::size_t alone = offsets.size();
    if (company.size() < 256)
        std::sort(company.begin(), company.end());
    else
        RadixSort(company);
    clock.Lap(&LookCosts::countMs);
    // The votes within the tolerance of a distinct offset are the offsets within it, found by two
    // pointers over the sorted offsets; only an offset that would raise the best needs its owner.
    int top = 0;
    std::size_t low = 0, high = 0, distinct = alone;
    for (std::size_t i = 0; i < company.size();) {
        const std::int64_t offset = company[i];
        std::size_t end = i + 1;
        while (end < company.size() && company[end] == company[i])
            ++end;
        ++distinct;
        high = std::max(high, end);
        while (high < company.size() && company[high] <= offset + tolerance_)
            ++high;
        while (company[low] < offset - tolerance_)
            ++low;
        const auto score = static_cast<int>(high - low);
        if (score > top) {
            const IndexedMedia* owner = index_.Owner(offset);
            if (owner && (!restriction || owner == restriction))
                top = score;
        }
        i = end;
    }
    // An offset alone scores one, which counts only where nothing with company did.
    for (std::size_t i = 0; top == 0 && i < offsets.size(); ++i) {
        const IndexedMedia* owner = index_.Owner(offsets[i]);
        if (owner && (!restriction || owner == restriction))
            top = 1;
    }
    clock.Lap(&LookCosts::rankMs);
    if (LookCosts* costs = clock.costs())
        costs->offsets += distinct;
    return top >= minVotes_ ? top : 0;
}

Ranking Matcher::Rank(std::span<const OffsetVotes> votes, const IndexedMedia* restriction) const
{
    StageClock clock(CostedLookNow());
    Ranking ranking = *RankAlignments(votes, restriction, {});
    clock.Lap(&LookCosts::rankMs);
    return ranking;
}

Ranking Matcher::RankOf(std::vector<std::uint32_t> offsets, const IndexedMedia* restriction) const
{
    StageClock clock(CostedLookNow());
    // Most of a look's offsets are alone within the tolerance and score one, which only counts
    // where nothing with company does: the others are counted and ranked, those alone looked at
    // only then. Eight bits an offset keep the bitmaps of a dense look's 80 000 offsets in the
    // core's own cache; a fifth of those alone share low bits with another and go with them.
    constexpr std::size_t bitsPerOffset = 8;
    thread_local std::vector<std::uint32_t> company;
    SplitByCompany(offsets, company, tolerance_, bitsPerOffset);
    std::vector<OffsetVotes> votes = CountOffsets(company);
    clock.Lap(&LookCosts::countMs);
    std::size_t distinct = offsets.size() + votes.size();
    std::optional<Ranking> ranking = RankAlignments(votes, restriction, offsets);
    if (!ranking) {
        offsets.insert(offsets.end(), company.begin(), company.end());
        votes = CountOffsets(offsets);
        distinct = votes.size();
        ranking = RankAlignments(votes, restriction, {});
    }
    clock.Lap(&LookCosts::rankMs);
    if (LookCosts* costs = clock.costs())
        costs->offsets += distinct;
    return std::move(*ranking);
}

std::optional<Ranking> Matcher::RankAlignments(std::span<const OffsetVotes> votes,
    const IndexedMedia* restriction, std::span<const std::uint32_t> alone) const
{
    const std::vector<int> scores = Scores(votes);

    // Offsets come in timeline order, so each media's offsets are one run: the owner is looked up
    // where a run starts, and every media's best is kept beside its run.
    struct Best {
        const IndexedMedia* media { nullptr };
        int votes { 0 };
        std::size_t at { 0 };
    };
    std::vector<Best> bestPerMedia;
    // The runs of offsets with one owner (or none), each with its highest score: the runner-up in
    // other media is read from them, not from every offset again.
    struct Run {
        const IndexedMedia* media { nullptr };
        std::size_t begin { 0 }, end { 0 };
        int top { 0 };
    };
    std::vector<Run> runs;
    std::size_t bestAt = votes.size();
    const IndexedMedia* bestOwner = nullptr;
    const IndexedMedia* owner = nullptr;
    for (std::size_t i = 0; i < votes.size(); ++i) {
        if (!owner || votes[i].offset >= static_cast<std::int64_t>(owner->firstFrame) + owner->frameCount
            || votes[i].offset < static_cast<std::int64_t>(owner->firstFrame) - distinctFrames_)
            owner = index_.Owner(votes[i].offset);
        if (runs.empty() || runs.back().media != owner)
            runs.push_back({ owner, i, i, 0 });
        runs.back().end = i + 1;
        runs.back().top = std::max(runs.back().top, scores[i]);
        if (!owner || (restriction && owner != restriction))
            continue;
        if (bestPerMedia.empty() || bestPerMedia.back().media != owner)
            bestPerMedia.push_back({ owner, 0, 0 });
        Best& best = bestPerMedia.back();
        if (scores[i] > best.votes)
            best = { owner, scores[i], i };
        if (bestAt == votes.size() || scores[i] > scores[bestAt]) {
            bestAt = i;
            bestOwner = owner;
        }
    }

    Ranking ranking;
    const bool mayBeExact = bestAt < votes.size() && scores[bestAt] >= exactMinVotes_;
    // Offsets alone can be left aside only where none of them could be the best, a candidate or
    // a rival; otherwise every offset is ranked.
    if (!alone.empty()
        && (bestAt == votes.size() || scores[bestAt] < 2 || minVotes_ < 2
            || (mayBeExact && exactMinRatio_ >= scores[bestAt])))
        return std::nullopt;
    if (bestAt == votes.size())
        return ranking;
    // The runner-up in the best alignment's own media weighs less than one in another media:
    // music repeats itself (a chorus, a loop, a drum pattern under another melody), so a second
    // alignment in the same media is expected of the right answer, where one elsewhere is not.
    int sameMedia = 0, otherMedia = 0;
    std::vector<std::size_t> rivals; // same-media offsets that alone would deny an exact match
    const std::int64_t bestOffset = votes[bestAt].offset;
    auto apart = [&](std::size_t i) { return std::abs(votes[i].offset - bestOffset) > distinctFrames_; };
    for (const Run& run : runs) {
        if (run.media == bestOwner) {
            for (std::size_t i = run.begin; i < run.end; ++i) {
                if (!apart(i))
                    continue;
                if (scores[i] > sameMedia)
                    ranking.sameMediaRunnerUpOffset = votes[i].offset;
                sameMedia = std::max(sameMedia, scores[i]);
                if (mayBeExact && scores[i] * exactMinRatio_ >= scores[bestAt])
                    rivals.push_back(i);
            }
        } else if (!restriction && run.media && run.top > otherMedia) {
            // Only a run that reaches near the best holds offsets that do not count.
            if (apart(run.begin) && apart(run.end - 1)
                && (votes[run.begin].offset > bestOffset) == (votes[run.end - 1].offset > bestOffset))
                otherMedia = run.top;
            else
                for (std::size_t i = run.begin; i < run.end; ++i)
                    if (apart(i))
                        otherMedia = std::max(otherMedia, scores[i]);
        }
    }
    // An offset alone scores one: it can be the runner-up only where nothing with company is. In
    // the best's own media the first such offset is, so every one of those there is looked at.
    bool aloneInSame = sameMedia <= 1, aloneElsewhere = !restriction && otherMedia == 0;
    const auto nearBest = [&](std::int64_t offset) {
        return offset >= static_cast<std::int64_t>(bestOwner->firstFrame) - gapFrames_
            && offset < static_cast<std::int64_t>(bestOwner->firstFrame) + bestOwner->frameCount + gapFrames_;
    };
    for (std::size_t i = 0; i < alone.size() && (aloneInSame || aloneElsewhere); ++i) {
        const std::int64_t offset = alone[i];
        if ((!aloneElsewhere && !nearBest(offset)) || std::abs(offset - bestOffset) <= distinctFrames_)
            continue;
        const IndexedMedia* owner = index_.Owner(offset);
        if (owner && owner == bestOwner && aloneInSame) {
            if (sameMedia == 0 || offset < ranking.sameMediaRunnerUpOffset)
                ranking.sameMediaRunnerUpOffset = offset;
            sameMedia = 1;
        } else if (owner && owner != bestOwner && aloneElsewhere) {
            otherMedia = 1;
            aloneElsewhere = false;
        }
    }
    const bool playedAgain = !restriction && scores[bestAt] >= repeatMinVotes_
        && sameMedia >= repeatLeadRatio_ * std::max(1, otherMedia);
    const double sameMediaWeight = playedAgain ? repeatRunnerUpWeight_ : sameMediaRunnerUpWeight_;
    ranking.runnerUpVotes = std::max(otherMedia, static_cast<int>(std::ceil(sameMedia * sameMediaWeight)));
    ranking.chanceRunnerUpVotes
        = std::max(otherMedia, static_cast<int>(std::ceil(sameMedia * sameMediaRunnerUpWeight_)));
    ranking.playedAgain = playedAgain && ranking.runnerUpVotes != ranking.chanceRunnerUpVotes;
    ranking.sameMediaRunnerUpVotes = sameMedia;
    ranking.otherMediaRunnerUpVotes = otherMedia;
    ranking.bestOffset = votes[bestAt].offset;
    ranking.restricted = restriction != nullptr;
    std::stable_sort(
        rivals.begin(), rivals.end(), [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
    for (std::size_t i : rivals) {
        const bool distinct = std::all_of(
            ranking.sameMediaRivals.begin(), ranking.sameMediaRivals.end(), [&](const OffsetVotes& rival) {
                return std::abs(rival.offset - votes[i].offset) > distinctFrames_;
            });
        if (!distinct)
            continue;
        if (ranking.sameMediaRivals.size() == kMaxRivals) {
            ranking.manyRivals = true;
            break;
        }
        ranking.sameMediaRivals.push_back({ votes[i].offset, static_cast<std::uint32_t>(scores[i]) });
    }
    for (const Best& best : bestPerMedia) {
        const IndexedMedia* media = best.media;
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

std::vector<Split> Matcher::SplitBetween(std::span<const Landmark> query, std::int64_t best,
    std::span<const std::int64_t> others, int frameSpread) const
{
    StageClock clock(CostedLookNow());
    const std::vector<Landmark> spread
        = frameSpread > 0 ? Spread(query, frameSpread) : std::vector<Landmark> {};
    if (frameSpread > 0)
        query = spread;
    // A hash's postings are in timeline order: media are laid out in the order they came, and a
    // media's landmarks in frame order.
    auto found = [&](std::span<const std::uint32_t> postings, std::int64_t at) {
        const auto next = std::lower_bound(postings.begin(), postings.end(), at - tolerance_,
            [](std::uint32_t frame, std::int64_t value) { return static_cast<std::int64_t>(frame) < value; });
        return next != postings.end() && static_cast<std::int64_t>(*next) <= at + tolerance_;
    };
    std::vector<Split> splits(others.size());
    for (const Landmark& landmark : query) {
        const auto postings = index_.Postings(landmark.hash);
        if (postings.empty())
            continue;
        const bool atBest = found(postings, best + landmark.frame);
        for (std::size_t i = 0; i < others.size(); ++i) {
            const bool atOther = found(postings, others[i] + landmark.frame);
            splits[i].both += atBest && atOther;
            splits[i].first += atBest && !atOther;
            splits[i].second += atOther && !atBest;
        }
    }
    clock.Lap(&LookCosts::decideMs);
    return splits;
}

void Matcher::TellRivalsApart(Ranking& ranking, std::span<const Landmark> query, int frameSpread,
    const Ranking& other, std::span<const Landmark> otherQuery, int otherFrameSpread) const
{
    if (ranking.restricted || ranking.manyRivals || ranking.candidates.empty()
        || ranking.sameMediaRivals.empty() || other.candidates.empty())
        return;
    if (!SamePlace(ranking, other, distinctFrames_))
        return;
    std::vector<std::int64_t> offsets;
    for (const OffsetVotes& rival : ranking.sameMediaRivals)
        offsets.push_back(rival.offset);
    const std::vector<Split> splits = SplitBetween(query, ranking.bestOffset, offsets, frameSpread);
    const std::vector<Split> otherSplits
        = SplitBetween(otherQuery, ranking.bestOffset, offsets, otherFrameSpread);
    auto lean = [](const Split& split) {
        return (split.first - split.second)
            / std::sqrt(static_cast<double>(std::max(1, split.first + split.second)));
    };
    int standing = 0; // the strongest rival not told apart, weighed as any same-media runner-up
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const bool apart = splits[i].first >= ownEvidenceMinLead_ * std::max(1, splits[i].second)
            && lean(splits[i]) >= ownEvidenceMinZ_ && lean(otherSplits[i]) >= otherLookMinZ_;
        if (!apart)
            standing = std::max(standing,
                static_cast<int>(std::ceil(ranking.sameMediaRivals[i].count * sameMediaRunnerUpWeight_)));
    }
    ranking.runnerUpVotes
        = std::min(ranking.runnerUpVotes, std::max(ranking.otherMediaRunnerUpVotes, standing));
}

bool SamePlace(const Ranking& ranking, const Ranking& other, int distinctFrames)
{
    return !ranking.candidates.empty() && !other.candidates.empty()
        && ranking.candidates.front().mediaGuid == other.candidates.front().mediaGuid
        && std::abs(ranking.candidates.front().framesIntoMedia - other.candidates.front().framesIntoMedia)
        <= distinctFrames;
}

bool CloseLookAnswers(
    const Ranking& first, int firstStatus, const Ranking& close, int closeStatus, int distinctFrames)
{
    return closeStatus > firstStatus || (closeStatus > 0 && !SamePlace(first, close, distinctFrames));
}

void DecideDenseLook(
    Ranking& dense, const Ranking& close, double heardSeconds, const RecognitionConfig& config)
{
    if (dense.candidates.empty())
        return;
    const int votes = dense.candidates.front().votes;
    const double ratio = static_cast<double>(votes) / std::max(1, dense.runnerUpVotes);
    // A lead that high over every other alignment, where the close look's best is at the same
    // place, stands in for the first look's agreement.
    if (!dense.restricted && ratio >= config.denseLookClearLeadRatio
        && SamePlace(dense, close, config.distinctPeakFrames))
        dense.agreed = true;
    // Four times the close look's landmarks give chance four times the lookups: an exact match
    // by either rule asks for more votes.
    const double factor = config.denseLookExactVotesFactor;
    const bool byCount = votes >= factor * config.exactMinVotes && ratio >= config.exactMinRatio;
    const bool byAgreement
        = dense.agreed && votes >= factor * config.agreedMinVotes && ratio >= config.agreedMinRatio;
    if (!byCount && !byAgreement)
        dense.mayBeExact = false;
    if (votes < config.denseLookExactVotesPerSecond * heardSeconds)
        dense.mayBeExact = false;
}

void DoubtByNormalSpeed(
    Ranking& trial, const Ranking& normal, int distinctFrames, double sameMediaWeight, double minRatio)
{
    if (!trial.mayBeExact || trial.candidates.empty() || normal.candidates.empty()
        || SamePlace(trial, normal, distinctFrames))
        return;
    const bool sameMedia = trial.candidates.front().mediaGuid == normal.candidates.front().mediaGuid;
    const double rival = std::ceil(normal.candidates.front().votes * (sameMedia ? sameMediaWeight : 1.0));
    if (trial.candidates.front().votes < minRatio * rival)
        trial.mayBeExact = false;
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

void ConfirmByOtherLook(Ranking& ranking, const Ranking& other, int distinctFrames, int minVotes, double lead)
{
    if (ranking.restricted || ranking.candidates.empty() || other.candidates.empty())
        return;
    const Candidate& seen = other.candidates.front();
    ranking.agreed = SamePlace(ranking, other, distinctFrames) && seen.votes >= minVotes
        && seen.votes >= lead * std::max(1, other.runnerUpVotes);
}

} // namespace service::recognition
