#include "app/accounts/SettingsAccess.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/ProfileController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/Services.h"

#include "engine/Delay.h"
#include "engine/Spawn.h"

#include <chrono>

namespace quorin {
namespace {

constexpr std::chrono::milliseconds sessionPoll { 100 };
constexpr int sessionPolls = 300;

} // namespace

void SettingsAccess::Start()
{
    ProfileController& profile = AccountsHost::Current().profile();
    const bool loggedIn = profile.isUserLoggedIn();
    if (engine::Node* account = accountSettings.getIfAlive())
        account->SetActive(loggedIn);
    if (engine::Toggle* toggle = allowCommsToggle.getIfAlive())
        toggle->SetIsOnWithoutNotify(loggedIn && profile.userProfileData.allow_comms);
    if (engine::Dropdown* selector = languageSelector.getIfAlive())
        selector->onValueChanged.AddDesignListener([](int) { engine::Spawn(CheckLoginAfterLanguage()); });
}

engine::Task<void> SettingsAccess::CheckLoginAfterLanguage()
{
    if (!EnvironmentDataManager::isUserLoggedIn())
        co_return;
    // The selector's own listener drops the old session after this one has
    // heard the change.
    co_await engine::Delay { sessionPoll };
    for (int poll = 0; poll < sessionPolls && !EnvironmentDataManager::getRecognitionSession(); ++poll)
        co_await engine::Delay { sessionPoll };
    AccountsHost::Current().profile().CheckLogin();
}

void SettingsAccess::SetCommuincations()
{
    const engine::Toggle* toggle = allowCommsToggle.getIfAlive();
    if (!toggle)
        return;
    ProfileController& profile = AccountsHost::Current().profile();
    // A guest has no profile to send it to.
    if (!profile.isUserLoggedIn())
        return;
    profile.SaveData(ProfileInfo::AllowComms, toggle->isOn() ? "true" : "false");
    profile.UpdateProfileData();
}

void TermsAndConditionsAccess::Start()
{
    if (engine::Text* label = version.getIfAlive())
        label->text = Services::Current().deviceInfo.version;
}

} // namespace quorin
