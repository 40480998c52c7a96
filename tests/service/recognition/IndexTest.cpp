#include "service/recognition/Index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace service::recognition;

namespace {

// Landmarks are written as { hash, frame }, with the frame counted from the start of the media.
// The duration assumes 0.05 s per frame, so 100 frames make 5 s.
Fingerprint FingerprintOf(std::vector<Landmark> landmarks, int frames)
{
    Fingerprint fingerprint;
    fingerprint.landmarks = std::move(landmarks);
    fingerprint.frameCount = frames;
    fingerprint.seconds = frames * 0.05;
    return fingerprint;
}

std::vector<std::uint32_t> PostingsOf(const Index& index, std::uint32_t hash)
{
    const auto postings = index.Postings(hash);
    return { postings.begin(), postings.end() };
}

} // namespace

TEST(Index, MergesMediaIngestedBetweenLookupsAndPlacesThemApart)
{
    const RecognitionConfig config;
    Index index(config);
    // Hash 7 occurs twice, the second time on frame 99, the last of the 100 frames.
    index.Add("a", FingerprintOf({ { 7, 0 }, { 9, 10 }, { 7, 99 } }, 100));
    index.Freeze();
    // This arrives after a Freeze, so the next one must merge it with the postings already in
    // place.
    index.Add("b", FingerprintOf({ { 7, 3 }, { 8, 4 } }, 50));
    EXPECT_TRUE(index.NeedsFreeze());
    index.Freeze();

    const IndexedMedia& a = *index.Find("a");
    const IndexedMedia& b = *index.Find("b");
    EXPECT_GE(b.firstFrame, a.firstFrame + a.frameCount + config.mediaGapFrames);
    // The postings of one hash come out in ascending order across both media.
    EXPECT_EQ(PostingsOf(index, 7),
        (std::vector<std::uint32_t> { a.firstFrame, a.firstFrame + 99, b.firstFrame + 3 }));
    EXPECT_EQ(PostingsOf(index, 8), (std::vector<std::uint32_t> { b.firstFrame + 4 }));
    EXPECT_EQ(PostingsOf(index, 9), (std::vector<std::uint32_t> { a.firstFrame + 10 }));
    EXPECT_TRUE(PostingsOf(index, 10).empty());
    EXPECT_EQ(index.LandmarkCount(), 5u);

    // A frame in the gap still has an owner: up to half a gap past its end it counts as a's, and
    // ten frames before b it counts as b's. A full gap after the last media there is no owner.
    EXPECT_EQ(index.Owner(a.firstFrame + 50), &a);
    EXPECT_EQ(index.Owner(b.firstFrame - 10), &b); // a search that began just before b did
    EXPECT_EQ(index.Owner(a.firstFrame + a.frameCount + config.mediaGapFrames / 2 - 1), &a);
    EXPECT_EQ(index.Owner(b.firstFrame + b.frameCount + config.mediaGapFrames), nullptr);
}

TEST(Index, AMediaIngestedAgainLosesItsOldPostings)
{
    Index index(RecognitionConfig {});
    index.Add("a", FingerprintOf({ { 7, 1 } }, 10));
    index.Add("b", FingerprintOf({ { 7, 2 } }, 10));
    index.Freeze();
    // Adding a known guid replaces it, so hash 7 must keep only b's posting and the media count
    // must stay at two.
    index.Add("a", FingerprintOf({ { 5, 4 } }, 20));
    index.Freeze();

    const IndexedMedia& a = *index.Find("a");
    const IndexedMedia& b = *index.Find("b");
    EXPECT_EQ(a.frameCount, 20u);
    EXPECT_EQ(PostingsOf(index, 7), (std::vector<std::uint32_t> { b.firstFrame + 2 }));
    EXPECT_EQ(PostingsOf(index, 5), (std::vector<std::uint32_t> { a.firstFrame + 4 }));
    EXPECT_EQ(index.MediaCount(), 2u);
    EXPECT_EQ(index.LandmarkCount(), 2u);
}

TEST(Index, ALoadMergedInPiecesEqualsOneMergedAtOnce)
{
    // A large first load merges its postings a few at a time; nothing may be lost, duplicated
    // or reordered, a replaced media included, whether or not a merge fell between its two adds.
    const RecognitionConfig config;
    for (const std::size_t maxPending : { 1u, 2u, 3u, 5u }) {
        Index pieces(config, maxPending);
        Index whole(config);
        for (Index* index : { &pieces, &whole }) {
            index->Add("a", FingerprintOf({ { 7, 1 }, { 9, 2 }, { 7, 3 } }, 10));
            index->Add("b", FingerprintOf({ { 9, 0 }, { 7, 5 } }, 10));
            index->Add("a", FingerprintOf({ { 8, 4 }, { 7, 6 } }, 12));
            index->Add("c", FingerprintOf({ { 7, 0 }, { 8, 1 }, { 9, 2 }, { 7, 9 } }, 10));
            index->Freeze();
        }
        SCOPED_TRACE(maxPending);
        for (const std::uint32_t hash : { 7u, 8u, 9u })
            EXPECT_EQ(PostingsOf(pieces, hash), PostingsOf(whole, hash)) << "hash " << hash;
        EXPECT_EQ(PostingsOf(pieces, 7).size(), 4u); // b's one, a's new one and c's two
        for (const char* guid : { "a", "b", "c" })
            EXPECT_EQ(pieces.Find(guid)->firstFrame, whole.Find(guid)->firstFrame) << guid;
        EXPECT_EQ(pieces.MediaCount(), 3u);
        EXPECT_EQ(pieces.LandmarkCount(), whole.LandmarkCount());
    }
}

TEST(Index, LandmarksOutsideTheirMediaAreDropped)
{
    // Stored fingerprints are read back from disk; a damaged one must not reach another media.
    Index index(RecognitionConfig {});
    // Only { 7, 1 } is usable. Frame 500 lies beyond the media's 10 frames, and the hash of the
    // third landmark is out of range.
    index.Add("a", FingerprintOf({ { 7, 1 }, { 8, 500 }, { 0xFFFFFFFFu, 2 } }, 10));
    index.Freeze();
    EXPECT_EQ(PostingsOf(index, 7).size(), 1u);
    EXPECT_TRUE(PostingsOf(index, 8).empty());
    EXPECT_TRUE(PostingsOf(index, 0xFFFFFFFFu).empty());
    EXPECT_EQ(index.LandmarkCount(), 1u);
}

// The directory grows with the hashes the index holds, and a merge reads the frozen hashes back
// from it: every hash must keep its own postings, and no absent one may borrow a neighbour's,
// before and after the index grows past a few hashes per slot of its first directory.
TEST(Index, LookupsStayRightAsTheDirectoryGrows)
{
    const RecognitionConfig config;
    const int hashBits = config.anchorFrequencyBits + config.targetDeltaBits + config.targetTimeBits;
    const std::uint32_t highest = (1u << hashBits) - 1;
    Index index(config);
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> expected; // hash: frames within its media
    std::mt19937 random(7);
    // Every other hash value of a stretch, so each present hash has absent neighbours, then
    // hashes at random, several media deep.
    constexpr int frames = 1 << 20;
    const std::vector<std::pair<std::string, std::size_t>> media { { "few", 2000 }, { "many", 300000 },
        { "more", 300000 } };
    for (const auto& [guid, count] : media) {
        std::vector<Landmark> landmarks;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t hash = guid == "few"
                ? static_cast<std::uint32_t>(2 * i)
                : std::uniform_int_distribution<std::uint32_t>(0, highest)(random);
            landmarks.push_back({ hash, static_cast<std::uint32_t>(i % frames) });
        }
        index.Add(guid, FingerprintOf(landmarks, frames));
        index.Freeze();
        const std::uint32_t first = index.Find(guid)->firstFrame;
        for (const Landmark& landmark : landmarks)
            expected[landmark.hash].push_back(first + landmark.frame);
        SCOPED_TRACE(guid);
        std::size_t wrong = 0;
        for (const auto& [hash, postings] : expected)
            wrong += PostingsOf(index, hash) != postings;
        EXPECT_EQ(wrong, 0u) << "of " << expected.size() << " hashes";
        std::size_t borrowed = 0;
        for (std::uint32_t hash = 0; hash < 4000; ++hash)
            borrowed += !expected.contains(hash) && !PostingsOf(index, hash).empty();
        borrowed += !expected.contains(highest) && !PostingsOf(index, highest).empty();
        EXPECT_EQ(borrowed, 0u);
    }
}
