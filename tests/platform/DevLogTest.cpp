/*
 * Sends lines through DevLog and the engine's own log functions, or straight into single sinks,
 * and reads back what arrived. A log is given its sinks, then installed, and serves the engine
 * until it is destroyed. The recorder and the console keep markup as written, while the stderr and
 * file sinks write plain text. The file sink gets a fixed time and a temporary folder, so its
 * files can be compared character by character.
 */
#include "platform/DevLog.h"
#include "platform/DevLogConsole.h"
#include "platform/DevLogFileSink.h"
#include "platform/DevLogRecorder.h"
#include "platform/DevLogStderrSink.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

namespace {

using engine::LogLevel;
using platform::DevLogLine;

TEST(DevLog, SendsEveryLineToEverySinkAndServesTheEngine)
{
    auto first = std::make_shared<platform::DevLogRecorder>();
    auto second = std::make_shared<platform::DevLogRecorder>();
    {
        platform::DevLog log;
        log.AddSink(first);
        log.AddSink(second);
        log.Write(LogLevel::Info, "direct");
        // Routes the engine's log functions to this log; the direct Write above works without it.
        log.Install();
        engine::LogWarning("through the engine");
        engine::LogError("<b>kept as written</b>");
    }
    // The log went with the block above, so this line must reach neither recorder. The recorders
    // live on through the pointers held here.
    engine::LogInfo("after the log is gone");

    const std::vector<DevLogLine> expected {
        { LogLevel::Info, "direct" },
        { LogLevel::Warning, "through the engine" },
        { LogLevel::Error, "<b>kept as written</b>" },
    };
    EXPECT_EQ(first->lines(), expected);
    EXPECT_EQ(second->lines(), expected);
}

TEST(DevLog, LinesFromSeveralThreadsArriveWhole)
{
    // Room for well over the 2000 lines written below, so that none is dropped for lack of
    // capacity.
    auto console = std::make_shared<platform::DevLogConsole>(10000);
    platform::DevLog log;
    log.AddSink(console);
    log.Install();

    constexpr int threadCount = 4;
    constexpr int linesPerThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < linesPerThread; ++i)
                engine::LogInfo("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    // All threads must be done before the lines are read, or the count below could come up short.
    for (auto& thread : threads)
        thread.join();

    const auto lines = console->Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(threadCount * linesPerThread));
    // The next index expected from each thread. Lines of different threads may mix in any order,
    // so order is checked only within one thread.
    std::vector<int> nextLine(threadCount, 0);
    for (const auto& line : lines) {
        int thread = -1;
        int index = -1;
        // A line torn or mixed with another would fail to parse here or break the numbering below.
        ASSERT_EQ(std::sscanf(line.text.c_str(), "thread %d line %d", &thread, &index), 2) << line.text;
        ASSERT_EQ(index, nextLine[thread]++) << "each thread's lines keep their order";
    }
}

TEST(DevLogStderrSink, WritesTheLevelAndThePlainText)
{
    std::ostringstream out;
    platform::DevLogStderrSink sink(out);
    sink.Write(LogLevel::Info, "<b><color=#4BFF00>network controller successfully initialized</color></b>");
    sink.Write(LogLevel::Warning, "slow");
    sink.Write(LogLevel::Error, "<color=red>failed</color>");
    // Tags are taken out, nested ones and those with a value included, and each line gets its
    // level in front.
    EXPECT_EQ(out.str(),
        "[info] network controller successfully initialized\n"
        "[warning] slow\n"
        "[error] failed\n");
}

TEST(DevLogStderrSink, ShowsFromTheLevelAskedForOn)
{
    std::ostringstream out;
    platform::DevLogStderrSink sink(out);
    sink.Write(LogLevel::Info, "starting");
    // The level named is itself shown. Only later lines are affected: "starting" is already
    // written and stays.
    sink.ShowFrom(LogLevel::Warning);
    sink.Write(LogLevel::Info, "calling url");
    sink.Write(LogLevel::Warning, "slow");
    sink.Write(LogLevel::Error, "failed");
    EXPECT_EQ(out.str(), "[info] starting\n[warning] slow\n[error] failed\n");
}

TEST(DevLogConsole, KeepsTheLatestLinesUpToItsCapacity)
{
    platform::DevLogConsole console(3);
    for (int i = 1; i <= 5; ++i)
        console.Write(i == 5 ? LogLevel::Error : LogLevel::Info, "<b>line " + std::to_string(i) + "</b>");

    const std::vector<DevLogLine> expected {
        { LogLevel::Info, "<b>line 3</b>" },
        { LogLevel::Info, "<b>line 4</b>" },
        { LogLevel::Error, "<b>line 5</b>" },
    };
    EXPECT_EQ(console.Lines(), expected);
    // Counts the lines written, including the two that have been dropped.
    EXPECT_EQ(console.writtenCount(), 5u);

    console.Clear();
    EXPECT_TRUE(console.Lines().empty());
    console.Write(LogLevel::Info, "fresh");
    EXPECT_EQ(console.Lines(), (std::vector<DevLogLine> { { LogLevel::Info, "fresh" } }));
}

class DevLogFileSinkTest : public ::testing::Test {
protected:
    // Nothing is created at this path here, so a test can put something else in its place first.
    platform::DataDirectory directory() const { return platform::DataDirectory(folder.path() / "data"); }

    // 2021-03-09 10:11:12.345 UTC
    static std::chrono::system_clock::time_point fixedTime()
    {
        return std::chrono::system_clock::time_point(std::chrono::milliseconds(1615284672345));
    }

    testing_support::TempFolder folder;
};

TEST_F(DevLogFileSinkTest, AppendsTimestampedPlainLinesAcrossRuns)
{
    {
        // This sink is gone before the next one opens the same folder, as between two runs of the
        // app. The second must add to the file, not start it afresh.
        platform::DevLogFileSink sink(directory(), {}, fixedTime);
        sink.Write(LogLevel::Warning, "<color=red>first</color>");
    }
    platform::DevLogFileSink sink(directory(), {}, fixedTime);
    sink.Write(LogLevel::Info, "second");
    EXPECT_EQ(testing_support::ReadFile(sink.path()),
        "2021-03-09T10:11:12.345Z warning first\n"
        "2021-03-09T10:11:12.345Z info second\n");
}

TEST_F(DevLogFileSinkTest, RotatesBeforeAFileOutgrowsItsLimitAndDropsTheOldest)
{
    // Gives the length of one line. The messages written below also have ten characters, so that
    // two lines fill a file to the byte.
    const std::string line = "2021-03-09T10:11:12.345Z info 0123456789\n";
    platform::DevLogFileConfig config;
    // Reaching the limit exactly is allowed; it is the third line, which would pass it, that
    // starts a new file.
    config.maxFileBytes = line.size() * 2; // two lines per file
    config.keptOldFiles = 2;
    platform::DevLogFileSink sink(directory(), config, fixedTime);

    for (int i = 0; i < 7; ++i)
        sink.Write(LogLevel::Info, std::string("012345678").append(1, static_cast<char>('0' + (i % 10))));

    // Lines 0..6 make files of [0 1] [2 3] [4 5] [6]; the first is dropped.
    auto expectLines = [](const std::string& text, std::vector<int> indexes) {
        std::string expected;
        for (int i : indexes)
            expected += "2021-03-09T10:11:12.345Z info 012345678" + std::to_string(i) + "\n";
        EXPECT_EQ(text, expected);
    };
    expectLines(testing_support::ReadFile(sink.path()), { 6 });
    expectLines(testing_support::ReadFile(sink.OldFilePath(1)), { 4, 5 });
    expectLines(testing_support::ReadFile(sink.OldFilePath(2)), { 2, 3 });
    EXPECT_FALSE(std::filesystem::exists(sink.OldFilePath(3)));
}

TEST_F(DevLogFileSinkTest, AnUnusableFolderTurnsTheFileOffWithoutFailingTheCaller)
{
    // A plain file has the folder's name, so the folder cannot be created.
    testing_support::WriteFile(folder.path() / "data", "a file where the folder should be");
    platform::DevLogFileSink sink(directory(), {}, fixedTime);
    EXPECT_NO_THROW(sink.Write(LogLevel::Error, "lost"));
    // Writes again because the sink must also stay quiet after its first failure.
    EXPECT_NO_THROW(sink.Write(LogLevel::Error, "lost too"));
    // What stood in the way must be left as it was, not replaced to make room for the log.
    EXPECT_EQ(testing_support::ReadFile(folder.path() / "data"), "a file where the folder should be");
}

} // namespace
