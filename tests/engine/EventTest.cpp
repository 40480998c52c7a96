/*
 * Tests the event lists that connect listeners to the things that raise them. Listeners run in
 * order, and the list may be changed, cleared or raised again from inside a listener while it
 * runs. A listener that touches a destroyed object is skipped with a warning, but other exceptions
 * reach the caller. The second event type keeps design wiring apart from runtime listeners, so
 * that clearing the latter leaves the former in place.
 */
#include "LogCapture.h"

#include "engine/DesignEvent.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Node.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace enginetest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST(EventTest, ListenersRunInOrderAndCanBeRemoved)
{
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    event.Invoke(1, "nobody listens"); // raising an empty event does nothing
    auto first
        = event.Add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    event.Add([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    EXPECT_EQ(event.Count(), 2u);
    event.Invoke(1, "x");
    EXPECT_TRUE(event.Remove(first));
    // Removing twice, or with an empty subscription, is harmless and reports false, so owners need
    // not track whether they are still subscribed.
    EXPECT_FALSE(event.Remove(first));
    EXPECT_FALSE(event.Remove(Subscription {}));
    event.Invoke(2, "y");
    EXPECT_THAT(calls, ElementsAre("a1x", "b1x", "b2y"));
    event.Clear();
    EXPECT_EQ(event.Count(), 0u);
    event.Invoke(3, "z");
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_THROW(event.Add(nullptr), std::invalid_argument);
}

TEST(EventTest, ListenersMayChangeTheListWhileItRuns)
{
    Event<> event;
    std::vector<std::string> calls;
    // Declared before the listeners because they capture these by reference and read them only
    // when they run, after the assignments.
    Subscription self, other, added;
    self = event.Add([&] {
        calls.push_back("self");
        event.Remove(self);
    });
    event.Add([&] {
        calls.push_back("remover");
        event.Remove(other);
        added = event.Add([&] { calls.push_back("added"); });
    });
    other = event.Add([&] { calls.push_back("other"); });
    event.Invoke();
    // The third listener was removed before its turn and is skipped. The one added during the run
    // waits for the next Invoke.
    EXPECT_THAT(calls, ElementsAre("self", "remover"));
    EXPECT_EQ(event.Count(), 2u); // the remover and one added listener

    calls.clear();
    event.Invoke(); // the remover adds one more each time
    // The listener added by the first run is called now, while the one added in this run again has
    // to wait. The count becomes the remover plus two.
    EXPECT_THAT(calls, ElementsAre("remover", "added"));
    EXPECT_EQ(event.Count(), 3u);
}

TEST(EventTest, ClearDuringInvokeStopsTheRemainingListeners)
{
    Event<> event;
    int later = 0;
    event.Add([&] { event.Clear(); });
    event.Add([&] { ++later; });
    event.Invoke();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(event.Count(), 0u);
}

TEST(EventTest, NestedInvokeSeesTheSameListeners)
{
    Event<int> event;
    std::vector<int> calls;
    event.Add([&](int depth) {
        calls.push_back(depth);
        // The nested raise needs this stop at depth 2, or the listener would call itself without
        // end.
        if (depth < 2)
            event.Invoke(depth + 1);
    });
    event.Invoke(0);
    EXPECT_THAT(calls, ElementsAre(0, 1, 2));
}

TEST(EventTest, ListenerOfADestroyedObjectIsSkippedWithAWarning)
{
    LogCapture log;
    Event<> event;
    Handle<Node> gone;
    {
        Node node("closed screen");
        gone = node;
    }
    int reached = 0;
    // The handle is captured by value, so the listener outlives the local one and raises
    // DestroyedObject when it is called.
    event.Add([gone] { (void)gone->name(); });
    event.Add([&] { ++reached; });
    event.Invoke();
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "event listener skipped"));

    event.Add([] { throw std::runtime_error("programming error"); });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    // Skipping is not removing: the listener with the dead object stays in the list and is tried
    // again at the next Invoke.
    EXPECT_EQ(event.Count(), 3u);
}

TEST(DesignEventTest, RemoveAllListenersKeepsTheDesignWiring)
{
    DesignEvent<int> onClick;
    std::vector<std::string> calls;
    onClick.Add([&](int n) { calls.push_back("runtime" + std::to_string(n)); });
    auto design = onClick.AddDesignListener([&](int n) { calls.push_back("design" + std::to_string(n)); });
    auto runtime = onClick.Add([&](int n) { calls.push_back("second runtime" + std::to_string(n)); });
    onClick.Invoke(1);
    // Design listeners run first, even though this one was added after the first runtime listener.
    EXPECT_THAT(calls, ElementsAre("design1", "runtime1", "second runtime1"));
    EXPECT_EQ(onClick.Count(), 3u);

    // One Remove serves both kinds. It takes a runtime subscription here and the design one at the
    // end.
    EXPECT_TRUE(onClick.Remove(runtime));
    EXPECT_FALSE(onClick.Remove(runtime));
    onClick.RemoveAllListeners();
    EXPECT_EQ(onClick.Count(), 1u);
    EXPECT_EQ(onClick.DesignCount(), 1u);
    calls.clear();
    onClick.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("design2"));

    EXPECT_TRUE(onClick.Remove(design));
    calls.clear();
    onClick.Invoke(3);
    EXPECT_THAT(calls, IsEmpty());
}

} // namespace
