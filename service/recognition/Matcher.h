#pragma once

#include "service/recognition/Index.h"
#include "service/recognition/Landmark.h"
#include "service/recognition/OffsetVotes.h"
#include "service/recognition/RecognitionConfig.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace service::recognition {

// The best alignment of the query with one media.
struct Candidate {
    std::string mediaGuid;
    int votes { 0 }; // matches within the alignment tolerance of the best offset
    double framesIntoMedia { 0.0 }; // where the query's frame 0 falls in the media (vote-weighted)
};

struct Ranking {
    std::vector<Candidate> candidates; // one per media, most votes first
    // The strongest alignment distinct from the best one: in another media, or in the same media
    // weighted by sameMediaRunnerUpWeight (repeatRunnerUpWeight when it stands repeatLeadRatio
    // above every other media and the best has repeatMinVotes), whichever is stronger.
    int runnerUpVotes { 0 };
    // Whether the runner-up was weighed as a passage played again; if so, the runner-up as any
    // other same-media alignment would have counted.
    bool playedAgain { false };
    int chanceRunnerUpVotes { 0 };
    int sameMediaRunnerUpVotes { 0 }; // unweighted
    int otherMediaRunnerUpVotes { 0 };
    // Timeline frames of the best alignment and of that same-media runner-up.
    std::int64_t bestOffset { 0 };
    std::int64_t sameMediaRunnerUpOffset { 0 };
    // Once the best has exactMinVotes: the distinct same-media alignments strong enough to deny
    // it an exact match, strongest first, with their votes; more than Matcher::kMaxRivals of them
    // are not listed (manyRivals).
    std::vector<OffsetVotes> sameMediaRivals;
    bool manyRivals { false };
    bool restricted { false };

    double speed { 1.0 }; // how many times as fast as the index's audio the query was heard
    bool mayBeExact { true }; // false: a candidate at most, however strong its votes
    // Another look at the query puts its best at the same place by a clear lead (ConfirmByOtherLook):
    // an exact match then asks for agreedMinVotes and agreedMinRatio instead.
    bool agreed { false };
};

// How a query's landmarks fall between two alignments: found at the first only, at the second
// only, or at both (the evidence that cannot tell the two apart).
struct Split {
    int first { 0 };
    int second { 0 };
    int both { 0 };
};

// A lead over a passage played again holds only where another look at the query puts its best
// alignment at the same place, ahead of its own second place in that media by `lead`: the
// index-density look can favour the wrong pass of a near repeat that the denser look does not,
// or finds level. Without that, the ranking's runner-up counts as chance would.
void ConfirmPlayedAgain(Ranking& ranking, const Ranking& other, int distinctFrames, double lead);

// Marks `ranking` as agreed when `other`, a look at the same query, puts its best alignment at the
// same place with at least `minVotes` votes and `lead` times its runner-up. Not for a search
// restricted to one media.
void ConfirmByOtherLook(
    Ranking& ranking, const Ranking& other, int distinctFrames, int minVotes, double lead);

// Whether two looks at one query put their best alignment in the same media, within
// `distinctFrames` of each other.
bool SamePlace(const Ranking& ranking, const Ranking& other, int distinctFrames);

// Which of the first two looks answers a query that neither makes exact: the close look where it
// names a candidate and either stands higher or puts its best elsewhere than the first look. Read
// from twice the peaks, with frame differences spread, its best is where the query plays more
// often than the first look's when the two disagree (supertux-data and Wesnoth, three draws of
// 300 queries a cell: 171 of 204 such queries against 146), even where the first look's fewer
// votes give it the higher lead.
bool CloseLookAnswers(
    const Ranking& first, int firstStatus, const Ranking& close, int closeStatus, int distinctFrames);

// A look at another speed reads a share of the postings budget, so its own runner-up misses what
// the look at the normal speed found. That look's best, where it lies elsewhere (in another media
// or at another place of the same one, weighed there by `sameMediaWeight`), keeps the trial from
// an exact match unless the trial has `minRatio` times its votes. An orchestral theme played
// again 18 s earlier was exact at 0.998 times the speed with 38 votes, over a normal-speed close
// look of 83 at the true place; true exact matches at other speeds stood 4.2 times or more above
// that look's best elsewhere on the synthetic and real sets.
void DoubtByNormalSpeed(
    Ranking& trial, const Ranking& normal, int distinctFrames, double sameMediaWeight, double minRatio);

// Decides whether the dense look's best may be an exact match: by the close look's rules with
// denseLookExactVotesFactor times their votes, and with denseLookExactVotesPerSecond for every
// second heard. A lead of denseLookClearLeadRatio counts as the first look's agreement where
// `close`, the close look, puts its best at the same place (not for a search restricted to one
// media, as agreement is not).
void DecideDenseLook(
    Ranking& dense, const Ranking& close, double heardSeconds, const RecognitionConfig& config);

// Matching by aligned offsets: every query landmark found in the index votes for
// "index frame - query frame"; a true match piles its votes on one offset, chance spreads them.
class Matcher {
public:
    static constexpr std::size_t kMaxRivals = 4;

    Matcher(const Index& index, const RecognitionConfig& config);

    // The votes of the query's landmarks, one entry per distinct offset, in offset order. With a
    // restriction, only offsets inside that media count. Landmarks are looked up rarest hash
    // first until postingsBudget postings have been read: common hashes say least about where
    // the query is and cost the most, so this bounds the time a match takes at any index size.
    // With a frame spread, every landmark is also looked up with its frame difference up to that
    // many frames less and more.
    std::vector<OffsetVotes> Vote(std::span<const Landmark> query, const IndexedMedia* restriction,
        std::size_t postingsBudget, int frameSpread = 0) const;

    // The offsets that Vote counts, one per posting read, in no order.
    std::vector<std::uint32_t> Offsets(std::span<const Landmark> query, const IndexedMedia* restriction,
        std::size_t postingsBudget, int frameSpread = 0) const;

    // Scores alignments of votes (in offset order, offsets distinct) and ranks the media.
    Ranking Rank(std::span<const OffsetVotes> votes, const IndexedMedia* restriction) const;
    // Rank of the votes these offsets make, counting only those with company within the
    // tolerance unless one alone could change the ranking.
    Ranking RankOf(std::vector<std::uint32_t> offsets, const IndexedMedia* restriction) const;

    // The votes of the best candidate Rank would list (0 for none), without ranking the rest:
    // all that a scan of many trials compares.
    int TopVotes(std::span<const OffsetVotes> votes, const IndexedMedia* restriction) const;
    // TopVotes of the votes these offsets make, without counting them first: a speed scan's
    // fifty trials each read a few thousand.
    int TopVotesOf(std::vector<std::uint32_t> offsets, const IndexedMedia* restriction) const;

    // Each landmark (with the frame spread) looked up at timeline offset `best` and at each of
    // `others`, within the alignment tolerance: one split per other offset.
    std::vector<Split> SplitBetween(std::span<const Landmark> query, std::int64_t best,
        std::span<const std::int64_t> others, int frameSpread = 0) const;

    // A loop's other pass, or a chorus sung again, finds much of the query where the best does:
    // the landmarks both places find say nothing of which one plays, and only those that one
    // place finds alone tell them apart. A same-media rival stops counting against the best
    // where, in this look, the best's own landmarks outnumber the rival's by ownEvidenceMinLead
    // and stand ownEvidenceMinZ clear of an even split, (own - rival's) / sqrt(own + rival's),
    // and the other look puts its best at the same place, its landmarks leaning the same way by
    // otherLookMinZ. Every listed rival is weighed so; unlisted ones are too weak to matter. Not
    // for a search restricted to one media, nor with more rivals than are listed.
    void TellRivalsApart(Ranking& ranking, std::span<const Landmark> query, int frameSpread,
        const Ranking& other, std::span<const Landmark> otherQuery, int otherFrameSpread) const;

    // Distinct offsets with their counts, in offset order.
    static std::vector<OffsetVotes> CountOffsets(std::vector<std::uint32_t>& offsets);

private:
    const Index& index_;
    int tolerance_ { 0 };
    int distinctFrames_ { 0 };
    int maxResults_ { 0 };
    int minVotes_ { 0 };
    double sameMediaRunnerUpWeight_ { 1.0 };
    double repeatLeadRatio_ { 0.0 };
    double repeatRunnerUpWeight_ { 1.0 };
    int repeatMinVotes_ { 0 };
    int exactMinVotes_ { 0 };
    double exactMinRatio_ { 1.0 };
    double ownEvidenceMinLead_ { 1.0 };
    double ownEvidenceMinZ_ { 0.0 };
    double otherLookMinZ_ { 0.0 };
    int timeBits_ { 0 };
    int minFrames_ { 0 };
    int maxFrames_ { 0 };
    std::int64_t gapFrames_ { 0 };

    // With `alone`, offsets left out of the votes that each score one; nothing where one of them
    // could be the best, a candidate or a rival.
    std::optional<Ranking> RankAlignments(std::span<const OffsetVotes> votes, const IndexedMedia* restriction,
        std::span<const std::uint32_t> alone) const;
    // For each offset, the votes within the alignment tolerance of it.
    std::vector<int> Scores(std::span<const OffsetVotes> votes) const;
    // The query's landmarks with every frame difference within ± frameSpread of their own.
    std::vector<Landmark> Spread(std::span<const Landmark> query, int frameSpread) const;
};

} // namespace service::recognition
