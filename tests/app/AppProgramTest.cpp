/*
 * Runs the whole program inside the test process and judges it by its exit code, its two output
 * streams and the files it leaves. The fixture supplies what a process would get from outside: the
 * streams, an environment whose HOME lies in a temporary folder, and a clock moved by hand. A test
 * passes its arguments to run() and then reads the streams and the folder. Output of several runs
 * in one test adds up, so a test clears the error stream where it needs a fresh one.
 */
#include "app/AppProgram.h"

#include "platform/Version.h"

#include "engine/ManualClock.h"

#include "support/EnvironmentTable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <vector>

namespace {

using testing_support::ReadFile;

bool contains(const std::string& text, std::string_view fragment)
{
    return text.find(fragment) != std::string::npos;
}

// Asks the process to stop (as `kill -TERM` would) when the frame loop
// sleeps for the n-th time.
class SignallingClock : public engine::ManualClock {
public:
    // Sleeps are counted from 1, so an onSleep of 3 raises the signal in the third sleep.
    explicit SignallingClock(int signal, int onSleep)
        : m_signal(signal)
        , m_onSleep(onSleep)
    {
    }
    // Moves the time on first, so the sleep is complete when the signal comes. The program must
    // have its handler in place by then, as the default action of these signals would end the
    // whole test program. The count matches once, so later sleeps raise nothing.
    void SleepUntil(double seconds) override
    {
        ManualClock::SleepUntil(seconds);
        if (++m_sleeps == m_onSleep)
            std::raise(m_signal);
    }

private:
    int m_signal;
    int m_onSleep;
    int m_sleeps { 0 };
};

// GoogleTest builds a new fixture for each test, so the folder and the streams start out empty.
class AppProgramTest : public ::testing::Test {
protected:
    // Without a clock of its own a test gets a plain manual one. HOME is the one variable set, and
    // it points into the temporary folder, so a run that falls back on it stays out of the real
    // home.
    int run(std::vector<std::string_view> arguments, std::shared_ptr<engine::Clock> clock = nullptr)
    {
        const quorin::ProgramContext context { out, err,
            testing_support::EnvironmentTable({ { "HOME", (folder.path() / "home").string() } }),
            clock ? std::move(clock) : std::make_shared<engine::ManualClock>() };
        return quorin::RunAppProgram(arguments, context);
    }
    // Names the folder without making it, so a test can tell from its existence whether the
    // program got as far as creating it.
    std::string dataDir() const { return (folder.path() / "data").string(); }

    testing_support::TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(AppProgramTest, HelpPrintsTheUsageAndRunsNothing)
{
    EXPECT_EQ(run({ "--help", "--data-dir", dataDir() }), quorin::exitOk);
    EXPECT_TRUE(out.str().starts_with("Usage: quorin [options]"));
    EXPECT_EQ(err.str(), "");
    // Help wins over the other options: the data directory named beside it is not even created.
    EXPECT_FALSE(std::filesystem::exists(dataDir()));
}

TEST_F(AppProgramTest, AnUnknownFlagIsAUsageError)
{
    // The words around the bad one are valid, yet nothing is run: one unknown option refuses the
    // whole command line.
    EXPECT_EQ(run({ "--headless", "--nope", "--data-dir", dataDir() }), quorin::exitUsage);
    EXPECT_EQ(err.str(), "quorin: unknown option '--nope'\nTry 'quorin --help'.\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(std::filesystem::exists(dataDir()));
}

TEST_F(AppProgramTest, RunsTheGivenFramesAndLogsToTheDataDirectory)
{
    EXPECT_EQ(run({ "--headless", "--data-dir", dataDir(), "--frames", "3" }), quorin::exitOk);
    const std::string logFile = ReadFile(std::filesystem::path(dataDir()) / "quorin.log");
    // The log file writes the level as a bare "info", while the error stream puts it in brackets,
    // as the last check shows.
    EXPECT_TRUE(contains(logFile,
        "info quorin " + std::string(platform::ApplicationVersion()) + " starting; data directory "
            + dataDir()))
        << logFile;
    EXPECT_TRUE(contains(logFile, "stopped after 3 frames\n")) << logFile;
    EXPECT_TRUE(contains(err.str(), "[info] stopped after 3 frames\n")) << err.str();
}

TEST_F(AppProgramTest, AScreenshotIsAPictureOfThePortraitCanvasAfterTheFrames)
{
    const auto shot = folder.path() / "shot.png";
    EXPECT_EQ(run({ "--headless", "--data-dir", dataDir(), "--frames", "2", "--screenshot", shot.string() }),
        quorin::exitOk);
    const std::string png = ReadFile(shot);
    // Width and height take up bytes 16 to 23, so a shorter file could not be read below.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The header's width and height, big-endian, right after the signature.
    auto readSize = [&](std::size_t at) {
        // The casts matter: the width 390 is stored as the bytes 0, 0, 1, 134, which gives 256 +
        // 134, but a signed char would make 134 negative and spoil the result.
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16)
            | (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(readSize(16), 390);
    EXPECT_EQ(readSize(20), 844);
    EXPECT_TRUE(contains(err.str(), "stopped after 2 frames")) << err.str();

    // The option does not create a missing folder for its picture; the run fails instead.
    EXPECT_EQ(run({ "--headless", "--data-dir", dataDir(), "--frames", "1", "--screenshot",
                  (folder.path() / "missing" / "shot.png").string() }),
        quorin::exitFailure);
    EXPECT_TRUE(contains(err.str(), "cannot write the picture")) << err.str();
}

TEST_F(AppProgramTest, WithoutDataDirTheFilesGoUnderTheUsersHome)
{
    // No folder is given here, so it has to be worked out from HOME.
    EXPECT_EQ(run({ "--headless", "--frames", "1" }), quorin::exitOk);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "home/.local/share/quorin/quorin.log"));
}

TEST_F(AppProgramTest, StopSignalsEndTheRunCleanly)
{
    for (int signal : { SIGTERM, SIGINT }) {
        SCOPED_TRACE(signal);
        // Both signals run in one fixture, so the first run's message must not satisfy the second
        // check.
        err.str("");
        // There is no frame limit, so the signal is what ends the run. The loop sleeps once a
        // frame, hence three sleeps and three frames.
        EXPECT_EQ(
            run({ "--headless", "--data-dir", dataDir() }, std::make_shared<SignallingClock>(signal, 3)),
            quorin::exitOk);
        EXPECT_TRUE(contains(err.str(), "[info] stopped after 3 frames on a stop signal\n")) << err.str();
    }
}

TEST_F(AppProgramTest, AnUnusableDataDirectoryIsReportedAndFails)
{
    // A plain file under the folder's name makes creating the folder fail.
    testing_support::WriteFile(dataDir(), "a file where the folder should be");
    EXPECT_EQ(run({ "--headless", "--data-dir", dataDir(), "--frames", "1" }), quorin::exitFailure);
    EXPECT_TRUE(contains(err.str(), "quorin: cannot create the data directory " + dataDir())) << err.str();
}

TEST_F(AppProgramTest, AScriptWithAMistakeIsRefusedBeforeTheAppStarts)
{
    const auto script = folder.path() / "bad.journey";
    testing_support::WriteFile(script, "# a journey\nwait-screen\n");
    EXPECT_EQ(run({ "--headless", "--data-dir", dataDir(), "--script", script.string() }), quorin::exitFailure);
    EXPECT_EQ(err.str(), "script line 2: wait-screen: takes NAME [SECONDS], got 0 arguments\n");
    EXPECT_FALSE(std::filesystem::exists(dataDir()));

    err.str("");
    EXPECT_EQ(run({ "--headless", "--data-dir", dataDir(), "--script", (folder.path() / "none.journey").string() }),
        quorin::exitFailure);
    EXPECT_TRUE(contains(err.str(), "quorin: cannot read the script ")) << err.str();
}

TEST_F(AppProgramTest, AScriptsVerdictIsTheExitCodeAndAFailureLeavesAPicture)
{
    const auto passing = folder.path() / "pass.journey";
    const auto shot = folder.path() / "pictures" / "after.png";
    // Nothing here creates the "pictures" folder, so the screenshot step has to. The run needs
    // neither a frame limit nor a quit step: it ends with the script.
    testing_support::WriteFile(passing, "wait 0.5\nscreenshot " + shot.string() + "\n");
    EXPECT_EQ(run({ "--headless", "--data-dir", dataDir(), "--script", passing.string() }), quorin::exitOk);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(contains(err.str(), "script ended: every step passed")) << err.str();

    err.str("");
    const auto failing = folder.path() / "fail.journey";
    testing_support::WriteFile(failing, "wait 0.1\nexpect-text \"Nothing like this\"\nquit\n");
    EXPECT_EQ(run({ "--headless", "--data-dir", dataDir(), "--script", failing.string() }), quorin::exitFailure);
    // The leading newline makes sure the message starts a line of its own. What follows the
    // semicolon is left open.
    EXPECT_TRUE(contains(err.str(), "\nscript line 2: expect-text: no visible label contains \"Nothing like this\"; "))
        << err.str();
    // The picture of the failure lands beside the script, under the script's full name with
    // ".fail.png" added.
    EXPECT_EQ(ReadFile(folder.path() / "fail.journey.fail.png").substr(1, 3), "PNG");

    // The run's frame limit ends it first: the step under way fails.
    err.str("");
    const auto longer = folder.path() / "long.journey";
    testing_support::WriteFile(longer, "wait 5\n");
    EXPECT_EQ(run({ "--headless", "--data-dir", dataDir(), "--frames", "10", "--script", longer.string() }),
        quorin::exitFailure);
    EXPECT_TRUE(contains(err.str(), "script line 1: wait: the app stopped before this step ended\n")) << err.str();
}

} // namespace
