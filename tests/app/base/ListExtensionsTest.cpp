/*
 * Uses plain vectors as bounded stacks with the newest entry at the back: a push trims the front,
 * while pop and peek work on the end. Removal by position and the log line that lists the entries
 * are checked as well.
 */
#include "app/base/ListExtensions.h"

#include "support/ScopedLogRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using quorin::ListExtensions;
using ::testing::ElementsAre;

namespace {

TEST(ListExtensions, ABoundedPushDropsTheOldestEntries)
{
    std::vector<int> list;
    // Eleven pushes against a bound of 10 lose just the 1.
    for (int i = 1; i <= 11; ++i)
        ListExtensions::Push(list, 10, i);
    EXPECT_THAT(list, ElementsAre(2, 3, 4, 5, 6, 7, 8, 9, 10, 11));

    // A smaller bound applies from the next push on.
    ListExtensions::Push(list, 3, 12);
    // Ten entries and the new one make eleven, so eight leave the front in a single push.
    EXPECT_THAT(list, ElementsAre(10, 11, 12));
}

TEST(ListExtensions, ABoundBelowOneKeepsOnlyTheNewEntry)
{
    std::vector<int> list { 1, 2 };
    // A bound of 0 or less acts like 1: the new entry is stored in any case.
    ListExtensions::Push(list, 0, 3);
    EXPECT_THAT(list, ElementsAre(3));
    ListExtensions::Push(list, -5, 4);
    EXPECT_THAT(list, ElementsAre(4));
}

TEST(ListExtensions, PopAndPeekWorkOnTheEndAndGiveNothingWhenEmpty)
{
    std::vector<std::string> list { "a", "b" };
    EXPECT_EQ(ListExtensions::Peek(list), "b");
    EXPECT_EQ(ListExtensions::Pop(list), "b");
    EXPECT_EQ(ListExtensions::Pop(list), "a");
    EXPECT_EQ(ListExtensions::Pop(list), std::nullopt);
    EXPECT_EQ(ListExtensions::Peek(list), std::nullopt);
}

TEST(ListExtensions, RemoveTakesOutOnePosition)
{
    std::vector<int> list { 1, 2, 3 };
    ListExtensions::Remove(list, 1);
    EXPECT_THAT(list, ElementsAre(1, 3));
    // Two entries are left, so position 2 is one past the end and must throw.
    EXPECT_THROW(ListExtensions::Remove(list, 2), std::out_of_range);
}

TEST(ListExtensions, DebugWritesEveryEntryFollowedByTwoTabs)
{
    testing_support::ScopedLogRecorder log;
    ListExtensions::Debug(std::vector<int> { 1, 2 }, "prev list", [](int i) { return std::to_string(i); });
    // The whole list makes a single log line, and the two tabs follow the last entry too.
    EXPECT_THAT(log.recorder().lines(),
        ElementsAre(platform::DevLogLine { engine::LogLevel::Info, "prev list 1\t\t2\t\t" }));
}

} // namespace
