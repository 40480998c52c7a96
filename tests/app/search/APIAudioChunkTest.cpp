#include "AudioSearchFixture.h"

#include "app/base/PopUpType.h"
#include "app/base/PopUpsController.h"
#include "app/core/contexts/Timeline.h"
#include "app/screens/SearchEngineDesign.h"
#include "platform/audio/CurrentMicrophone.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using apptest::AudioSearchFixture;
using apptest::ChunkWatcher;
using apptest::TestApp;
using ::testing::ElementsAre;

constexpr int rate = 44100;
constexpr double frame = TestApp::frameSeconds;

class APIAudioChunkTest : public AudioSearchFixture {
protected:
    void SetUp() override { OpenSearchScreen(); }

    void StartListening()
    {
        screen().StartAudioSearch();
        ASSERT_TRUE(RunUntil([this] { return audioSearch().isSearching(); }, 1.0));
    }
};

TEST_F(APIAudioChunkTest, ChunksAreCutOnTheDesignsTimesUploadedInOrderAndDeleted)
{
    using Design = quorin::SearchEngineDesign;
    // Times from the start of the search: the first cut, then one and two sending intervals later.
    const std::vector<double> cuts { Design::audioFirstTime,
        Design::audioFirstTime + Design::audioSendingInterval,
        Design::audioFirstTime + 2 * Design::audioSendingInterval };
    // Installed before the search starts, because a chunk may be deleted in the very frame it was
    // cut.
    ChunkWatcher& watcher = WatchChunks();
    const double start = now();
    screen().StartAudioSearch();

    // Stops half an interval after the third cut and half an interval before a fourth, so exactly
    // three chunks are expected.
    Run(cuts.back() + Design::audioSendingInterval / 2);

    ASSERT_EQ(watcher.chunks.size(), 3u);
    const double listeningStart = *audioSearch().listeningStartTime();
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        EXPECT_EQ(watcher.chunks[i].name, "temporalAudio" + std::to_string(i) + ".wav");
        // The allowance grows with the index, to 3, 6 and 9 frames, as each cut may add its own
        // delay to those before it.
        EXPECT_NEAR(watcher.chunks[i].seenAt - start, cuts[i], 3 * frame * (i + 1)) << "chunk " << i;
        EXPECT_EQ(app.service().RequestsTo("chunk_order=" + std::to_string(i)), 1) << "chunk " << i;
    }
    // Each chunk holds the sound since the previous cut; the first one
    // since the microphone started, once the job was there.
    EXPECT_NEAR(watcher.FramesIn(0), (watcher.chunks[0].seenAt - listeningStart) * rate, 2 * frame * rate);
    EXPECT_NEAR(watcher.FramesIn(1), Design::audioSendingInterval * rate, 2 * frame * rate);
    EXPECT_NEAR(watcher.FramesIn(2), Design::audioSendingInterval * rate, 2 * frame * rate);

    // Gives the last upload time to be answered, since a chunk is deleted only then.
    Run(0.1);
    for (const auto& chunk : watcher.chunks)
        EXPECT_FALSE(std::filesystem::exists(app.dataDirectory() / chunk.name)) << chunk.name;
}

} // namespace

namespace {

using apptest::Candidate;

// Requests to the job itself: its status polls.
int StatusPolls(apptest::TestApp& app, const std::string& job)
{
    // Matching the end of the target leaves out the job's results requests, where the guid is
    // followed by "/results".
    int polls = 0;
    for (const auto& seen : app.service().requests())
        polls += seen.method == "GET" && seen.target.ends_with("/recognition_jobs/" + job) ? 1 : 0;
    return polls;
}

std::vector<quorin::MediaCard*> Cards(quorin::APIAudioChunk& search)
{
    std::vector<quorin::MediaCard*> cards;
    // A destroyed card can still be listed as a child until the engine removes it, so pending ones
    // are skipped. The pointers returned are good only while their cards live.
    for (engine::Node* card : search.resultsContainer->children())
        if (!card->destroyPending())
            cards.push_back(card->GetComponent<quorin::MediaCard>());
    return cards;
}

class ScriptedJobTest : public APIAudioChunkTest {
protected:
    void SetUp() override
    {
        APIAudioChunkTest::SetUp();
        // The tests index up to media[2], so a smaller catalogue must fail here and not read past
        // the end.
        ASSERT_GE(media.size(), 3u);
    }

    // Listening, with the service's polls answered by the script.
    void StartScripted(int status, const std::vector<Candidate>& candidates)
    {
        // Listening comes first because the scripted replies are addressed by the job's guid,
        // which is empty until the job has been created.
        StartListening();
        ScriptJob(status, candidates);
    }

    const std::vector<service::MediaRecord> media { apptest::MediaWithSoundtracks(soundtrackSeconds) };
};

TEST_F(APIAudioChunkTest, APollWhoseStatusIsZeroAsksForNoResults)
{
    StartListening();
    Run(6);

    // Shows that polling really went on, so the absence of results requests below means something.
    EXPECT_GE(StatusPolls(app, JobGuid()), 5);
    EXPECT_EQ(app.service().RequestsTo("/results"), 0);
    EXPECT_EQ(audioSearch().persistentResultsData.size(), 0u);
}

TEST_F(ScriptedJobTest, OneCardPerMediaOrderedByTheScoreItFirstAppearedWith)
{
    const auto& a = media[0];
    const auto& b = media[1];
    StartScripted(5, { { a, 0.2, 10 }, { b, 0.5, 20 }, { a, 0.9, 30 }, { a, 0.1, 40 } });
    ASSERT_TRUE(RunUntil([this] { return Cards(audioSearch()).size() == 2; }, 5));
    Run(0.2);

    // The card of a media is made for its last-listed entry, which keys it,
    // and takes its time from the first-listed one.
    auto cards = Cards(audioSearch());
    EXPECT_EQ(cards[0]->mediaData().guid, b.guid);
    EXPECT_EQ(cards[1]->mediaData().guid, a.guid);
    EXPECT_EQ(cards[1]->mediaTime, 10);
    EXPECT_TRUE(cards[1]->openTimeline);
    EXPECT_EQ(app.TextOf("Search/audioSearch/candidates/content/media_card/card/name"), b.title);
    ASSERT_EQ(audioSearch().resultsData.size(), 2u);
    EXPECT_EQ(audioSearch().resultsData[0].coincidence, 0.2f) << "the first entry of each media is kept";

    ScriptJob(5, { { a, 0.95, 50 }, { b, 0.5, 60 } });
    ASSERT_TRUE(RunUntil([cards] { return cards[1]->mediaTime == 50; }, 2));
    cards = Cards(audioSearch());
    EXPECT_EQ(cards[1]->mediaData().guid, a.guid) << "a better score later does not move the card";

    ScriptJob(5, { { b, 0.5, 70 } });
    ASSERT_TRUE(RunUntil([this] { return Cards(audioSearch()).size() == 1; }, 2));
    EXPECT_EQ(Cards(audioSearch())[0]->mediaData().guid, b.guid);
    EXPECT_EQ(audioSearch().persistentResultsData.size(), 1u);
}

TEST_F(ScriptedJobTest, ATappedCardOpensTheTimelineAtItsTimePlusTheSecondsSinceItsPoll)
{
    const auto& a = media[0];
    StartScripted(5, { { a, 0.4, 100 } });
    ASSERT_TRUE(RunUntil([this] { return Cards(audioSearch()).size() == 1; }, 5));
    searchEngine().StopAudioSearch();
    Run(0.5);
    quorin::MediaCard& card = *Cards(audioSearch())[0];
    const float polledAt = *card.mediaTimeRealTime;
    Run(4);

    app.Tap("Search/audioSearch/candidates/content/media_card");
    const double expected = 100 + (now() - polledAt);

    EXPECT_NEAR(timeline().timelineTime, expected, 0.05);
    EXPECT_GT(timeline().timelineTime, 104.0f);
    // The search's own elapsed time is not added on top.
    EXPECT_LT(timeline().timelineTime, 100 + 4.5 + 1.0);
    EXPECT_TRUE(timeline().timelineByTime);
    EXPECT_EQ(timeline().mediaGUID, a.guid);
    app.RunFrames(2);
    EXPECT_EQ(app.currentScreen(), "Timeline");
}

TEST_F(ScriptedJobTest, AnExactMatchOpensTheFirstListedMediaEvenWhenAnotherScoresHigher)
{
    const auto& first = media[1];
    const auto& better = media[2];
    // The first entry scores 0.3 at 42 s and the second 0.9 at 50 s, so opening at 42 shows that
    // list order decides, not the score.
    StartScripted(11, { { first, 0.3, 42 }, { better, 0.9, 50 } });

    ASSERT_TRUE(RunUntil([this] { return app.currentScreen() == "Timeline"; }, 5));

    const auto* opened = std::get_if<quorin::DataSchemes::FilmData>(&timeline().genericMediaData);
    const auto* openedEpisode
        = std::get_if<quorin::DataSchemes::TVSeriesChapterData>(&timeline().genericMediaData);
    // The timeline's data may be a film or an episode, depending on the medium. If it is neither,
    // the guid stays empty and the comparison fails without a null pointer being read.
    const auto openedGuid = opened ? opened->guid : openedEpisode ? openedEpisode->guid : std::nullopt;
    EXPECT_EQ(openedGuid, first.guid);
    EXPECT_EQ(timeline().timelineTime, 42);
    EXPECT_TRUE(timeline().timelineByTime);
    EXPECT_FALSE(audioSearch().isSearching());
    EXPECT_FALSE(app.microphone().IsRecording(platform::FeederMicrophone::defaultDeviceName));
}

TEST_F(ScriptedJobTest, AResyncIgnoresResultsUntilItsThirdChunkThenMovesTheTimeAndCompletes)
{
    const auto& watched = media[0];
    int completions = 0;
    searchEngine().audioSearchEvents.OnCompleted.Add([&] { ++completions; });
    searchEngine().ReSyncAudioSearch(watched.guid);
    ASSERT_TRUE(RunUntil([this] { return audioSearch().isSearching(); }, 1.0));
    ScriptJob(5, { { watched, 0.6, 321 } });

    ASSERT_TRUE(RunUntil([this] { return audioSearch().mWAVIndex == 2; }, 6));
    // The scripted result is available throughout, yet with the index at 2 it must neither
    // complete the search nor move the timeline.
    Run(1.5);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(timeline().timelineTime, 0);
    EXPECT_TRUE(audioSearch().isSearching());

    ASSERT_TRUE(RunUntil([&] { return completions > 0; }, 3));
    EXPECT_EQ(audioSearch().mWAVIndex, 3);
    EXPECT_EQ(timeline().timelineTime, 321);
    EXPECT_FALSE(audioSearch().reSync);
    EXPECT_EQ(app.service().RequestsTo("media_guid=" + watched.guid), 3) << "every chunk names the media";
    EXPECT_TRUE(Cards(audioSearch()).empty()) << "a resync shows no cards";
    // One more second of frames would reveal a second completion.
    Run(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(ScriptedJobTest, TimingOutWithCandidatesCompletesAndKeepsTheCards)
{
    std::vector<quorin::PopUpType> popUps;
    app.manager().popUps_controller->openPopUp.Add([&](quorin::PopUpType type) { popUps.push_back(type); });
    int completions = 0;
    searchEngine().audioSearchEvents.OnCompleted.Add([&] { ++completions; });
    StartScripted(3, { { media[0], 0.4, 10 } });

    using Design = quorin::SearchEngineDesign;
    // The longest search plus its extra asking time, with two seconds to spare for the completion
    // to arrive.
    Run(Design::audioMaxSearchingInterval + Design::audioExtraAskingTime + 2);

    EXPECT_TRUE(popUps.empty());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(audioSearch().isSearching());
    EXPECT_EQ(Cards(audioSearch()).size(), 1u);
}

TEST_F(APIAudioChunkTest, TimingOutWithoutCandidatesOpensTheFailedSearchPopUpOfItsKind)
{
    struct Case {
        bool resync;
        quorin::PopUpType popUp;
        const char* logLine;
        double timeOut; // s: the design's maximum plus extra time
    };
    using Design = quorin::SearchEngineDesign;
    const Case cases[] = {
        { false, quorin::PopUpType::ResyncFailsNormal, "Código 02 - Resync = false",
            Design::audioMaxSearchingInterval + Design::audioExtraAskingTime },
        { true, quorin::PopUpType::ResyncFailsInSpecificSearch, "Código 01 - Resync = true",
            Design::resyncMaxSearchingInterval + Design::resyncExtraAskingTime },
    };
    // Both kinds run in the same app, one after the other, so the second also shows that a
    // timed-out search can be followed by another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        std::vector<quorin::PopUpType> popUps;
        const auto listener = app.manager().popUps_controller->openPopUp.Add(
            [&](quorin::PopUpType type) { popUps.push_back(type); });
        const double start = now();
        if (c.resync)
            searchEngine().ReSyncAudioSearch(apptest::MediaWithSoundtracks(soundtrackSeconds)[0].guid);
        else
            screen().StartAudioSearch();

        ASSERT_TRUE(RunUntil([&] { return !popUps.empty(); }, 30));

        EXPECT_THAT(popUps, ElementsAre(c.popUp));
        EXPECT_NEAR(now() - start, c.timeOut, 0.1);
        EXPECT_FALSE(audioSearch().isSearching());
        bool logged = false;
        for (const auto& line : app.log().lines())
            logged = logged || line.text == c.logLine;
        EXPECT_TRUE(logged);
        // The listener holds a reference to this round's popUps, which dies with the round; left
        // in place, it would write to a dead vector in the next.
        app.manager().popUps_controller->openPopUp.Remove(listener);
    }
}

TEST_F(APIAudioChunkTest, WithoutAMicrophoneTheSearchSaysSoAndDoesNotListen)
{
    // A microphone with an empty device list, installed after the screen opened but before the
    // search starts.
    platform::SetCurrentMicrophone(std::make_shared<platform::FeederMicrophone>(std::vector<std::string> {}));
    int errors = 0;
    searchEngine().audioSearchEvents.OnError.Add([&] { ++errors; });

    screen().StartAudioSearch();
    Run(5);

    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(audioSearch().isSearching());
    EXPECT_EQ(app.service().RequestsTo("recognition_chunks"), 0);
    bool explained = false;
    for (const auto& line : app.log().lines())
        explained = explained || line.text.find("cannot listen: No microphone") != std::string::npos;
    EXPECT_TRUE(explained);
}

TEST_F(APIAudioChunkTest, ASearchStoppedWhileItsJobIsCreatedNeverStartsListening)
{
    screen().StartAudioSearch();
    // Called before any frame runs, so the stop comes while the job is still being created.
    searchEngine().StopSearch();

    Run(5);

    // Makes sure creation did finish, so the checks below cover a job that arrives after the stop
    // and must not turn the microphone on.
    EXPECT_FALSE(JobGuid().empty()) << "the job was created all the same";
    EXPECT_FALSE(audioSearch().isSearching());
    EXPECT_FALSE(app.microphone().IsRecording(platform::FeederMicrophone::defaultDeviceName));
    EXPECT_EQ(app.service().RequestsTo("recognition_chunks"), 0);
}

} // namespace
