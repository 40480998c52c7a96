#include "app/l10n/changeLanguageHelper.h"

#include "app/api/NetworkController.h"
#include "app/core/EnvironmentDataManager.h"
#include "app/core/QuorinManager.h"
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
    m_shownLocaleID = TranslationManager::getCurrentLocaleID();
}

void changeLanguageHelper::setNewLocale(int newLocale)
{
    engine::LogInfo("new locale " + std::to_string(newLocale));
    TranslationManager::setCurrentLocale(newLocale);
    m_shownLocaleID = newLocale;
    // The service answers texts in the language its session was made with.
    EnvironmentDataManager::removeRecognitionSession();
    engine::Spawn(getNewRS());
}

engine::Task<void> changeLanguageHelper::getNewRS()
{
    co_await QuorinManager::Instance().network_controller->SessionReload();
    co_await engine::Delay { TextsConfig::relabelAfterLanguageChange };
    for (TextComponent* label : engine::FindObjectsOfType<TextComponent>()) {
        if (!label->isActiveAndEnabled())
            continue;
        label->Reload();
        engine::LogInfo("Reloading text component with id " + std::to_string(label->TextID));
    }
}

} // namespace quorin
