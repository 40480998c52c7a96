#include "app/dev/DebugLogin.h"

#include "app/api/PathSegment.h"
#include "app/base/Services.h"
#include "app/dev/DevSettings.h"
#include "app/telemetry/NotificationManager.h"

#include "engine/Log.h"

namespace quorin {
namespace {

// A code the deployment left empty unlocks nothing, not even an empty entry.
bool Matches(const std::string& typed, const std::string& code)
{
    return !code.empty() && typed == code;
}

void SetActive(const engine::Handle<engine::Node>& node, bool active)
{
    if (engine::Node* alive = node.getIfAlive())
        alive->SetActive(active);
}

} // namespace

void DebugLogin::Awake()
{
    const int level = Services::Current().preferences->GetInt(unlockKey);
    ShowPanels(level == unlockedLevel || level == consoleLevel);
}

void DebugLogin::ShowPanels(bool unlocked)
{
    SetActive(tunningPanel, unlocked);
    SetActive(tunningLoginPanel, !unlocked);
    SetActive(tunningWrongPassword, false);
}

void DebugLogin::Unlock()
{
    ShowPanels(true);
    if (engine::InputField* field = tunningPassword.getIfAlive())
        field->SetTextWithoutNotify("");
}

void DebugLogin::Lock()
{
    ShowPanels(false);
}

std::string DebugLogin::TokenMessage(const std::string& token)
{
    return token.empty() ? std::string(noTokenSentence) : std::string(tokenSentence) + token;
}

void DebugLogin::trySubmitPassword()
{
    const std::string typed = tunningPassword.alive() ? tunningPassword->text() : std::string();
    const DevSettings& settings = DevSettings::Current();
    platform::Preferences& preferences = *Services::Current().preferences;
    if (Matches(typed, settings.level1Code) || Matches(typed, settings.level2Code)) {
        const int level = Matches(typed, settings.level2Code) ? consoleLevel : unlockedLevel;
        preferences.SetInt(unlockKey, level);
        preferences.Save();
        engine::LogInfo("developer tools unlocked at level " + std::to_string(level));
        Unlock();
        return;
    }
    if (Matches(typed, settings.tokenCode)) {
        const std::string message = TokenMessage(NotificationManager::tokenReceived());
        Services::Current().systemServices->OpenURL(settings.messagingLink + EncodePathSegment(message));
        SetActive(tunningWrongPassword, false);
        if (engine::InputField* field = tunningPassword.getIfAlive())
            field->SetTextWithoutNotify("");
        return;
    }
    // The code is typed afresh, not appended to the wrong one.
    if (engine::InputField* field = tunningPassword.getIfAlive())
        field->SetTextWithoutNotify("");
    SetActive(tunningWrongPassword, true);
}

} // namespace quorin
