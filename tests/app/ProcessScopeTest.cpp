/*
 * Checks that state kept in globals is reset when an app starts and ends, so that one app leaves
 * nothing to the next. Three resets are registered here for the whole test program; two write
 * their names to a journal and one throws on request. The first tests read the journal and the
 * log. The later ones set real globals through a running app and look at them again once it is
 * destroyed.
 */
#include "app/TestApp.h"

#include "app/api/NetworkController.h"
#include "app/api/QuorinEndPoints.h"
#include "app/base/Navigation.h"
#include "app/base/ProcessReset.h"
#include "app/core/QuorinManager.h"
#include "app/l10n/L10nHost.h"
#include "app/search/MicrophoneManager.h"
#include "app/search/RecordAudio.h"
#include "app/search/SearchHost.h"
#include "app/ui/popups/PopUpsHost.h"
#include "app/ui/widgets/WidgetsHost.h"

#include "platform/audio/FeederMicrophone.h"

#include "support/ScopedLogRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using apptest::TestApp;
using quorin::ProcessReset;

namespace {

// What the resets registered below did, in order; they touch nothing else,
// so they are harmless in every other test's app.
std::vector<std::string> journal;
// Set by a test just before the run that is to fail.
bool failOnce { false };

// Registered ahead of the owner reset, so finding "owner" first in the journal shows that the
// order setting decides, not the order of registration.
const ProcessReset stateReset { "test state", [] { journal.push_back("state"); } };
const ProcessReset ownerReset { "test owner", [] { journal.push_back("owner"); },
    ProcessReset::Order::Owners };
const ProcessReset failingReset("test failure", [] {
    // Clears the flag as it reads it, so a single run throws and later apps are not disturbed.
    if (std::exchange(failOnce, false))
        throw std::runtime_error("the disk is gone");
});

} // namespace

TEST(ProcessScope, AnAppStartsAndEndsWithEveryRegisteredResetOwnersFirst)
{
    // Other tests' apps run these resets as well, so the journal may already hold entries.
    journal.clear();
    {
        TestApp app;
        EXPECT_EQ(journal, (std::vector<std::string> { "owner", "state" }));
        // Emptied between start and end, so each is checked by itself; the second set comes from
        // the app's destructor.
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string> { "owner", "state" }));
}

TEST(ProcessScope, AResetThatFailsIsLoggedAndTheOthersStillRun)
{
    testing_support::ScopedLogRecorder log;
    journal.clear();
    failOnce = true;
    // Called without an app: the exception must stop neither this call nor the other resets.
    ProcessReset::RunAll();
    EXPECT_EQ(journal, (std::vector<std::string> { "owner", "state" }));
    EXPECT_TRUE(log.recorder().Contains(
        engine::LogLevel::Error, "resetting the process state of test failure failed: the disk is gone"));
}

// The globals that a hand-kept list once missed are back to a new process's
// values once the app that set them is gone.
TEST(ProcessScope, TheNextAppFindsNoneOfTheLastOnesState)
{
    // Lives outside the block because the microphone manager is given its path.
    testing_support::TempFolder folder;
    {
        TestApp app;
        app.Run(2);
        // The assertions in this block prove that the state was really set; without them the
        // checks after it could pass on values that never changed.
        ASSERT_TRUE(quorin::QuorinManager::HasInstance());
        ASSERT_TRUE(quorin::NetworkController::isRSInitialized);
        quorin::QuorinEndPoints::recognition_job = "job7";
        quorin::Audio::RecordAudio::Record();
        ASSERT_FALSE(quorin::Audio::RecordAudio::deviceName.empty());
        // The manager object ends with the block too, but the clip is read through the class and
        // not the object, so it takes a reset to clear it.
        quorin::Core::Audio::MicrophoneManager microphone(
            folder.path(), std::make_shared<platform::FeederMicrophone>());
        microphone.Record();
        ASSERT_NE(quorin::Core::Audio::MicrophoneManager::recordedClip(), nullptr);
    }
    EXPECT_FALSE(quorin::QuorinManager::HasInstance());
    EXPECT_FALSE(quorin::QuorinManager::isInitialized);
    EXPECT_FALSE(quorin::NetworkController::isRSInitialized);
    EXPECT_FALSE(quorin::NetworkController::isInitializeCalled);
    EXPECT_EQ(quorin::QuorinEndPoints::recognition_job, std::nullopt);
    EXPECT_EQ(quorin::Audio::RecordAudio::deviceName, "");
    EXPECT_EQ(quorin::Audio::RecordAudio::m_recordedClip, nullptr);
    EXPECT_EQ(quorin::Core::Audio::MicrophoneManager::recordedClip(), nullptr);
}

// What the folders below the root reach it through goes with the root, so
// nothing of an ended app answers the next one's screens.
TEST(ProcessScope, TheRootsInterfacesGoWithIt)
{
    {
        TestApp app;
        app.Run(1);
        // There has to be a current one first, or finding none afterwards would prove nothing.
        ASSERT_NE(quorin::Navigation::TryCurrent(), nullptr);
        ASSERT_NE(quorin::SearchHost::TryCurrent(), nullptr);
    }
    EXPECT_EQ(quorin::Navigation::TryCurrent(), nullptr);
    EXPECT_EQ(quorin::SearchHost::TryCurrent(), nullptr);
    EXPECT_EQ(quorin::L10nHost::TryCurrent(), nullptr);
    EXPECT_EQ(quorin::PopUpsHost::TryCurrent(), nullptr);
    EXPECT_EQ(quorin::WidgetsHost::TryCurrent(), nullptr);
}
