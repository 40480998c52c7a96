/*
 * Tests the timing rules of the search base class with a subclass that does no real work and notes
 * when each hook is called. A manual clock moves the engine in steps of a sixtieth of a second,
 * and the search is updated once after each step. Each search carries two sets of four times, a
 * normal one and a resync one, and several tests check which set applies. Callbacks are subscribed
 * before StartSearch, because subscribing can also change the set in force.
 */
#include "app/search/aSearch.h"

#include "engine/Engine.h"
#include "engine/ManualClock.h"
#include "engine/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;

constexpr double frame = 1.0 / 60;
// One frame plus one percent, so that float rounding cannot fail a comparison that is exactly one
// frame off.
constexpr float oneFrame = static_cast<float>(frame) * 1.01f;

// A search that only notes when the timing machine calls it.
class RecordingSearch final : public quorin::aSearch {
public:
    using aSearch::aSearch;

    aSearch& StartSearch() override
    {
        RestartClocks();
        m_isSearching = true;
        return *this;
    }
    aSearch& StopSearch() override
    {
        m_isSearching = false;
        return *this;
    }
    aSearch& CompleteSearch() override
    {
        m_isSearching = false;
        RaiseCompleted();
        return *this;
    }
    // The time is noted before the listeners are told, so a listener that looks at notFoundAt
    // already finds this entry.
    aSearch& NotFound() override
    {
        m_isSearching = false;
        notFoundAt.push_back(Now());
        RaiseNotFound();
        return *this;
    }

    std::vector<float> messageTimes;
    std::vector<float> notFoundAt;
    int ticksBeforeFirstMessage { 0 };
    int ticks { 0 };

protected:
    void SendQueryToAPI() override { messageTimes.push_back(Now()); }
    void Tick() override
    {
        ++ticks;
        // Counts the ticks that arrive before any message has gone out. The tests expect none,
        // which means ticking begins with the first message.
        if (messageTimes.empty())
            ++ticksBeforeFirstMessage;
    }
};

class aSearchTest : public ::testing::Test {
protected:
    // The four ones fill the resync set, which stays out of play as long as the resync flag is not
    // raised.
    std::shared_ptr<RecordingSearch> MakeSearch(float first, float interval, float max, float extra)
    {
        return std::make_shared<RecordingSearch>(first, interval, max, extra, 1, 1, 1, 1);
    }

    // Steps the engine and the search together, as the search engine does.
    void RunSeconds(RecordingSearch& search, double seconds)
    {
        // Adding a half rounds to the nearest frame: 5.5 s gives 330 frames. Plain truncation
        // could drop a frame, because a sixtieth has no exact binary form.
        const int frames = static_cast<int>(seconds / frame + 0.5);
        for (int i = 0; i < frames; ++i) {
            // The engine goes first, so that the search reads the time of the current frame and
            // not of the one before.
            engine.Step(frame);
            search.Update();
        }
    }

    // Declared ahead of the engine, since members are initialised in order and the engine is built
    // from this clock.
    std::shared_ptr<engine::ManualClock> clock { std::make_shared<engine::ManualClock>() };
    engine::Engine engine { clock };
};

TEST_F(aSearchTest, MessagesFollowTheFirstTimeAndTheIntervalUntilTheMaximumThenItTimesOut)
{
    auto search = MakeSearch(3, 2, 12, 4);
    search->OnStart([] {});
    search->StartSearch();

    RunSeconds(*search, 20);

    // The first message is due at 3 s and the next ones 2 s apart. One at 13 s would lie past the
    // maximum of 12 s, so 11 s is the last. The time-out follows at 12 + 4 = 16 s.
    std::vector<float> expected { 3, 5, 7, 9, 11 };
    ASSERT_EQ(search->messageTimes.size(), expected.size());
    // A message can only go out on a frame, so each interval may run slightly long and the delay
    // adds up. The tolerance therefore grows from about 0.04 s for the first message to about 0.21
    // s for the fifth.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(search->messageTimes[i], expected[i], 2.5 * frame * (i + 1)) << "message " << i;
    ASSERT_EQ(search->notFoundAt.size(), 1u);
    EXPECT_GT(search->notFoundAt[0], 16.0f);
    EXPECT_LT(search->notFoundAt[0], 16.0f + 2 * oneFrame);
    EXPECT_EQ(search->ticksBeforeFirstMessage, 0);
    EXPECT_GT(search->ticks, 0);
}

TEST_F(aSearchTest, TheTimingRunsOnRealTimeSoAPausedEngineDoesNotStretchIt)
{
    auto search = MakeSearch(3, 2, 12, 4);
    search->OnStart([] {});
    search->StartSearch();
    // With a scale of 0 the engine's scaled time stands still. The messages due at 3 s and 5 s
    // must still go out within the 5.5 s that follow.
    engine.time().SetTimeScale(0);

    RunSeconds(*search, 5.5);

    EXPECT_EQ(search->messageTimes.size(), 2u);
    EXPECT_THAT(search->elapsedTime(), FloatNear(5.5f, oneFrame));
}

TEST_F(aSearchTest, WithoutAMaximumTimeOnlyTheFirstMessageIsSentAndItNeverTimesOut)
{
    // A maximum of 0 means no limit here, not an immediate time-out. It also switches repeating
    // off: at half a second apart, 30 s would otherwise hold dozens of messages.
    auto search = MakeSearch(1, 0.5f, 0, 0);
    search->OnStart([] {});
    search->StartSearch();

    RunSeconds(*search, 30);

    EXPECT_EQ(search->messageTimes.size(), 1u);
    EXPECT_THAT(search->notFoundAt, IsEmpty());
    EXPECT_TRUE(search->isSearching());
}

TEST_F(aSearchTest, AStoppedSearchNeitherCountsNorReportsItsTime)
{
    auto search = MakeSearch(3, 2, 12, 4);
    std::vector<float> updates;
    search->OnStart([] {});
    search->OnUpdate([&](float elapsed) { updates.push_back(elapsed); });
    search->StartSearch();
    RunSeconds(*search, 1);
    // Noted before the stop, so any update that arrives in the ten seconds afterwards makes the
    // sizes differ. The search ran for 1 s and its first message was due at 3 s, so no message is
    // expected either.
    const std::size_t updatesWhileRunning = updates.size();
    search->StopSearch();

    RunSeconds(*search, 10);

    EXPECT_EQ(updates.size(), updatesWhileRunning);
    EXPECT_THAT(search->elapsedTime(), FloatNear(1.0f, oneFrame));
    EXPECT_THAT(search->messageTimes, IsEmpty());
}

TEST_F(aSearchTest, OnStartRunsOnTheFirstStepInTheLifeOfTheSearchOnly)
{
    auto search = MakeSearch(3, 2, 12, 4);
    int starts = 0;
    search->OnStart([&] { ++starts; });
    search->StartSearch();
    RunSeconds(*search, 1);
    search->StopSearch();
    // Subscribing again and starting again do not earn a second call. The first run has used up
    // the only one, so the count stays at 1.
    search->OnStart([&] { ++starts; });
    search->StartSearch();
    RunSeconds(*search, 1);

    EXPECT_EQ(starts, 1);
}

TEST_F(aSearchTest, TheSetInForceFollowsTheResyncFlagAndTheSubscriptions)
{
    auto search = std::make_shared<RecordingSearch>(3, 2, 12, 4, 1, 0.5f, 6, 2);
    // Reads the four fields anew on each call, so the same helper shows the set before and after
    // every change.
    auto currentSet = [&] {
        return std::vector<float> { search->current_firstMessageTime, search->current_sendingInterval,
            search->current_maxSearchingTime, search->current_extraAskingTime };
    };
    // A resync start: the flag first, then the subscriptions in the engine's order.
    search->IsResync(true);
    search->OnStart([] {});
    search->OnStop([] {});
    search->OnCompleted([](quorin::aSearch&) {});
    EXPECT_THAT(currentSet(), ElementsAre(1, 0.5f, 6, 2));
    // Subscribing to errors is the step that clears the resync flag. The four times already in
    // force are left as they are, so the run about to start still uses them.
    search->OnError([] {});
    EXPECT_FALSE(search->isResyncSet());
    EXPECT_THAT(currentSet(), ElementsAre(1, 0.5f, 6, 2)) << "the resync set stays for this run";

    // The flag is down by now, so the next subscription puts the normal times back. Subscribing
    // during a resync run therefore changes its timing.
    search->OnStop([] {});
    EXPECT_THAT(currentSet(), ElementsAre(3, 2, 12, 4));

    search->IsResync(true);
    search->IsResync(false);
    EXPECT_TRUE(search->isResyncSet()) << "the flag cannot be cleared this way";
    // With the flag still up, removing the subscriptions chooses the resync set again, just as
    // adding one would.
    search->UnsubscribeAll();
    EXPECT_THAT(currentSet(), ElementsAre(1, 0.5f, 6, 2));
}

TEST_F(aSearchTest, AResyncRunUsesTheResyncTimes)
{
    // The normal first time of 10 s lies beyond the 5 s that are run, so any message seen must
    // come from the resync set. Its time-out falls at 3 + 1 = 4 s.
    auto search = std::make_shared<RecordingSearch>(10, 5, 30, 10, 1, 1, 3, 1);
    search->IsResync(true);
    search->OnStart([] {});
    search->StartSearch();

    RunSeconds(*search, 5);

    EXPECT_EQ(search->messageTimes.size(), 2u) << "at 1 s and 2 s, none from 3 s on";
    ASSERT_EQ(search->notFoundAt.size(), 1u);
    EXPECT_THAT(search->notFoundAt[0], FloatNear(4.0f, 2 * oneFrame));
}

} // namespace
