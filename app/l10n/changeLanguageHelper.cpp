/*
 * Ties a dropdown to the app's locale. While the helper is enabled, a choice stores the locale,
 * drops the recognition session and spawns getNewRS, which gets a session, pauses and reloads the
 * visible labels. The subscription made in OnEnable is removed in OnDisable.
 */
#include "app/l10n/changeLanguageHelper.h"

#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/l10n/L10nHost.h"
#include "app/l10n/TextComponent.h"
#include "app/l10n/TextsConfig.h"
#include "app/l10n/TranslationManager.h"

#include "engine/Delay.h"
#include "engine/Log.h"
#include "engine/Scenes.h"
#include "engine/Spawn.h"

namespace quorin {

void changeLanguageHelper::OnEnable()
{
    engine::Dropdown* selector = languageSelectorDropdown.getIfAlive();
    if (!selector)
        return;
    // Shown first, listened to after: showing it is not a choice.
    selector->SetValueWithoutNotify(TranslationManager::getCurrentLocaleID());
    engine::Handle<changeLanguageHelper> self(*this);
    m_selection = selector->onValueChanged.Add([self](int locale) {
        if (changeLanguageHelper* helper = self.getIfAlive())
            helper->setNewLocale(locale);
    });
}

void changeLanguageHelper::OnDisable()
{
    if (engine::Dropdown* selector = languageSelectorDropdown.getIfAlive())
        selector->onValueChanged.Remove(m_selection);
}

void changeLanguageHelper::setNewLocale(int newLocale)
{
    engine::LogInfo("new locale " + std::to_string(newLocale));
    // Throws for an index that names no locale, before the session is dropped.
    TranslationManager::setCurrentLocale(newLocale);
    // The service answers texts in the language its session was made with.
    EnvironmentDataManager::removeRecognitionSession();
    engine::Spawn(getNewRS());
}

engine::Task<void> changeLanguageHelper::getNewRS()
{
    // If this throws, the labels keep the texts they have. The task uses nothing of the helper, so
    // it does not need the selector to stay alive.
    co_await L10nHost::Current().network().SessionReload();
    co_await engine::Delay { TextsConfig::relabelAfterLanguageChange };
    for (TextComponent* label : engine::FindObjectsOfType<TextComponent>()) {
        // Hidden labels are skipped because their OnEnable reloads them when they are shown.
        if (!label->isActiveAndEnabled())
            continue;
        label->Reload();
        engine::LogInfo("Reloading text component with id " + std::to_string(label->TextID));
    }
}

} // namespace quorin
