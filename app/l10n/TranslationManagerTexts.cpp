// The numbered texts of TranslationManager; the locale is in
// TranslationManager.cpp.

#include "app/l10n/TranslationManager.h"

#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/Services.h"
#include "app/l10n/L10nHost.h"
#include "app/l10n/TextsConfig.h"

#include "engine/Delay.h"
#include "engine/Log.h"
#include "engine/Spawn.h"

namespace quorin {

std::string TranslationManager::TextKey(int TextID)
{
    return std::to_string(TextID) + "_" + getCurrentLocale();
}

void TranslationManager::SaveTextInCache(int TextID, std::string TextContent)
{
    CACHED_TRANSLATIONS.try_emplace(TextKey(TextID), std::move(TextContent));
}

std::optional<std::string> TranslationManager::FindText(const std::string& key)
{
    if (auto found = CACHED_TRANSLATIONS.find(key); found != CACHED_TRANSLATIONS.end())
        return found->second;
    const platform::Preferences& preferences = *Services::Current().preferences;
    if (!preferences.HasKey(key))
        return std::nullopt;
    std::string stored = preferences.GetString(key);
    CACHED_TRANSLATIONS.try_emplace(key, stored);
    return stored;
}

void TranslationManager::GetText(int TextID, std::function<void(std::string)> callback)
{
    if (std::optional<std::string> known = FindText(TextKey(TextID))) {
        callback(std::move(*known));
        return;
    }
    GetTextWithAction(TextID, std::move(callback));
}

void TranslationManager::GetTextWithAction(int TextID, std::function<void(std::string)> callback)
{
    engine::Spawn(FetchAndDeliver(TextID, std::move(callback)));
}

engine::Task<void> TranslationManager::FetchAndDeliver(int TextID, std::function<void(std::string)> callback)
{
    std::string text = co_await GetTextFromAPI(TextID);
    SaveTextInCache(TextID, text);
    // Under the locale of now: a language change while the text was on its
    // way files it under the language the session answered in.
    Services::Current().preferences->SetString(TextKey(TextID), text);
    callback(std::move(text));
}

engine::Task<std::string> TranslationManager::GetTextAsync(int TextID)
{
    const std::string key = TextKey(TextID);
    if (std::optional<std::string> known = FindText(key))
        co_return std::move(*known);
    co_await engine::Delay { TextsConfig::beforeAsyncFetch };
    std::string text = co_await GetTextFromAPI(TextID);
    CACHED_TRANSLATIONS.try_emplace(key, text);
    Services::Current().preferences->SetString(key, text);
    co_return text;
}

engine::Task<std::string> TranslationManager::GetTextFromAPI(int TextID)
{
    while (!EnvironmentDataManager::getRecognitionSession()) {
        engine::LogInfo("Awaiting RS");
        co_await engine::Delay { TextsConfig::sessionPoll };
    }
    engine::LogInfo("RS NOT NULL");
    const DataSchemes::TextL10N text = co_await L10nHost::Current().network().GetTextL10n(TextID);
    co_return text.getText();
}

} // namespace quorin
