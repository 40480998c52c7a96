/*
 * Checks which addresses and share requests the system services pass on, and in what form. The
 * desktop tests swap the launcher for a lambda that records argument lists, so no browser or mail
 * program starts; the spawn tests run the real SpawnProgram with a small script. The headless and
 * recorder variants launch nothing and are checked through a listener or their own lists. Across
 * the variants an address is first tested for being http or https, and a refused one reaches
 * neither launcher nor listener.
 */
#include "platform/SystemServicesDesktop.h"
#include "platform/SystemServicesHeadless.h"
#include "platform/SystemServicesRecorder.h"

#include "support/ScopedLogRecorder.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct AddressCase {
    const char* url;
    bool accepted;
};

TEST(SystemServices, OnlyWebAddressesCountAsOpenable)
{
    const AddressCase cases[] = {
        { "https://shop.example/item?id=1#top", true },
        { "http://shop.example", true },
        { "HTTPS://Shop.Example/", true },
        { "http://user@shop.example:8080/path", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "mailto:someone@example.com", false },
        { "--help", false },
        { "https://", false },
        { "https:///path-without-host", false },
        { "http://:8080/", false },
        { "https://shop.example/with space", false },
        { "https://shop.example/\nsecond-line", false },
        { "shop.example", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsWebAddress(c.url), c.accepted) << c.url;
}

class SystemServicesDesktopTest : public ::testing::Test {
protected:
    // The services call back into this fixture through the captured this, so they must not outlive
    // it.
    platform::SystemServicesDesktop MakeServices(bool launchWorks = true)
    {
        return platform::SystemServicesDesktop({}, [this, launchWorks](const std::vector<std::string>& argv) {
            // Recorded before the outcome is chosen, so a launch that fails is listed too.
            launched.push_back(argv);
            // The largest pid_t stands for a started helper; Linux process ids stay far below it,
            // so it names no real process. An empty optional means the start failed.
            return launchWorks ? std::optional<pid_t>(std::numeric_limits<pid_t>::max()) : std::nullopt;
        });
    }

    std::vector<std::vector<std::string>> launched;
    testing_support::ScopedLogRecorder log;
};

TEST_F(SystemServicesDesktopTest, OpensAWebAddressAsOneArgumentOfTheOpener)
{
    auto services = MakeServices();
    // The address holds characters a shell would act on. It must arrive as one unchanged list
    // element, with no quoting added.
    services.OpenURL("https://shop.example/a?b=1&c=$(reboot);x");
    EXPECT_THAT(launched,
        ElementsAre(std::vector<std::string> { "xdg-open", "https://shop.example/a?b=1&c=$(reboot);x" }));
}

TEST_F(SystemServicesDesktopTest, RefusesAnythingButAWebAddress)
{
    auto services = MakeServices();
    services.OpenURL("file:///home/user/.ssh/id_rsa");
    // Without the check, a leading dash would be read by the opener as an option.
    services.OpenURL("-o/tmp/evil");
    EXPECT_THAT(launched, IsEmpty());
    EXPECT_TRUE(
        log.recorder().Contains(engine::LogLevel::Warning, "only http and https addresses are opened"));
}

TEST_F(SystemServicesDesktopTest, SharesSubjectAndBodyAsSeparateValues)
{
    auto services = MakeServices();
    // A line break in the subject and a leading dash in the body must pass through unchanged, each
    // as its own element right after its option.
    services.Share({ "Look at this\n", "-body that starts with a dash\nhttps://shop.example/p" });
    EXPECT_THAT(launched,
        ElementsAre(std::vector<std::string> { "xdg-email", "--utf8", "--subject", "Look at this\n", "--body",
            "-body that starts with a dash\nhttps://shop.example/p" }));
}

TEST_F(SystemServicesDesktopTest, AHelperThatCannotStartIsLogged)
{
    auto services = MakeServices(false);
    services.OpenURL("https://shop.example/");
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Error, "opening https://shop.example/ failed"));
    // A helper that never started must not be counted as running.
    EXPECT_EQ(services.runningHelpers(), 0u);
}

TEST_F(SystemServicesDesktopTest, QuitIsKeptForTheFrameLoopAndKeepAwakeIsRemembered)
{
    auto services = MakeServices();
    EXPECT_FALSE(services.quitRequested());
    // Quit just sets a flag for others to read; the process carries on, or the test would end
    // here.
    services.Quit();
    EXPECT_TRUE(services.quitRequested());

    services.SetKeepScreenAwake(true);
    EXPECT_TRUE(services.keepScreenAwake());
    services.SetKeepScreenAwake(false);
    EXPECT_FALSE(services.keepScreenAwake());
}

TEST(SystemServicesSpawn, ArgumentsReachTheProgramUntouched)
{
    // A stand-in opener that writes each argument it receives on a line.
    testing_support::TempFolder folder;
    const auto received = folder.path() / "received";
    const auto opener = folder.path() / "opener";
    // The script writes its arguments to the received file, one per line, so the test can compare
    // what really reached the new process.
    testing_support::WriteFile(
        opener, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + received.string() + "'\n");
    // The script needs the execute bit before it can be started as a program.
    ASSERT_EQ(::chmod(opener.c_str(), 0700), 0);

    // If a shell ever parsed this argument, the quote would close the string and the touch command
    // would create the file "pwned". Its absence at the end shows that no shell was involved.
    const std::string tricky
        = "https://x.example/'; touch " + (folder.path() / "pwned").string() + "; echo '";
    const auto pid = platform::SystemServicesDesktop::SpawnProgram({ opener.string(), tricky, "$(id)" });
    ASSERT_TRUE(pid.has_value());
    int status = 0;
    // Waiting for the child ensures the script has finished writing before the file is read.
    ASSERT_EQ(::waitpid(*pid, &status, 0), *pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Two lines for two arguments; "$(id)" arrives as text and is not replaced by a command's
    // output.
    EXPECT_EQ(testing_support::ReadFile(received), tricky + "\n$(id)\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned"));
}

TEST(SystemServicesSpawn, AProgramThatDoesNotExistGivesNoProcess)
{
    testing_support::ScopedLogRecorder log;
    // A failed exec must be reported to the caller as no pid, not as a process that starts and
    // then exits with an error.
    EXPECT_FALSE(
        platform::SystemServicesDesktop::SpawnProgram({ "/nonexistent/quorin-opener", "x" }).has_value());
    EXPECT_TRUE(
        log.recorder().Contains(engine::LogLevel::Error, "could not start /nonexistent/quorin-opener"));
}

TEST(SystemServicesRecorder, KeepsOpenedAndRefusedAddressesApart)
{
    platform::SystemServicesRecorder recorder;
    recorder.OpenURL("https://shop.example/");
    recorder.OpenURL("ftp://shop.example/");
    recorder.Quit();
    EXPECT_THAT(recorder.openedUrls(), ElementsAre("https://shop.example/"));
    EXPECT_THAT(recorder.refusedUrls(), ElementsAre("ftp://shop.example/"));
    EXPECT_TRUE(recorder.quitRequested());
}

// What a listener heard, in order, one line per address or share.
struct HeardLog {
    std::vector<std::string> lines;

    // The callbacks capture this, so the log must stay in place and outlive the services that hold
    // the listener.
    platform::SystemServicesListener listener()
    {
        return { [this](std::string_view url) { lines.push_back("open " + std::string(url)); },
            [this](const platform::ShareRequest& request) { lines.push_back("share " + request.subject); } };
    }
};

TEST(SystemServicesHeadless, HandsNothingOnAndTellsTheListenerWhatWouldHaveOpened)
{
    testing_support::ScopedLogRecorder log;
    HeardLog heard;
    platform::SystemServicesHeadless services(heard.listener());
    services.OpenURL("https://shop.example/item");
    services.OpenURL("file:///etc/passwd");
    services.Share({ "A jacket", "https://shop.example/jacket" });
    // The file address is missing from the list: the listener hears of an address after it passed
    // the check.
    EXPECT_THAT(heard.lines, ElementsAre("open https://shop.example/item", "share A jacket"));
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Warning, "not opening \"file:///etc/passwd\""));
    EXPECT_FALSE(services.quitRequested());
    services.Quit();
    EXPECT_TRUE(services.quitRequested());
}

TEST(SystemServicesHeadless, WorksWithoutAListener)
{
    // Built without a listener, so opening and sharing must cope with having nobody to tell.
    platform::SystemServicesHeadless services;
    services.OpenURL("https://shop.example/");
    services.Share({ "subject", "text" });
    services.SetKeepScreenAwake(true);
    EXPECT_TRUE(services.keepScreenAwake());
}

TEST(SystemServicesDesktopListener, HearsOnlyWhatWasHandedToTheHelpers)
{
    testing_support::ScopedLogRecorder log;
    HeardLog heard;
    std::vector<std::vector<std::string>> launched;
    platform::SystemServicesDesktopConfig config;
    config.listener = heard.listener();
    platform::SystemServicesDesktop services(config, [&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return std::optional<pid_t>(std::numeric_limits<pid_t>::max());
    });
    // Refused before the launcher is reached, which is why two launches are counted for three
    // requests.
    services.OpenURL("javascript:alert(1)");
    services.OpenURL("https://shop.example/");
    services.Share({ "subject", "text" });
    EXPECT_EQ(launched.size(), 2u);
    EXPECT_THAT(heard.lines, ElementsAre("open https://shop.example/", "share subject"));
}

} // namespace
