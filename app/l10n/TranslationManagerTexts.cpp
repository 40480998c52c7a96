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
    // The locale is read on each call, so after a language change the same number gives another
    // key: "153_es_ES" becomes "153_ca_ES".
    return std::to_string(TextID) + "_" + getCurrentLocale();
}

void TranslationManager::SaveTextInCache(int TextID, std::string TextContent)
{
    // Goes to memory only; a text already under the key stays and the new one is dropped.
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
    // Copied into memory so that later lookups of this key skip the preferences store.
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
    // The task holds the callback as its own parameter, so it outlives this call.
    engine::Spawn(FetchAndDeliver(TextID, std::move(callback)));
}

void TranslationManager::Keep(int TextID, const DataSchemes::TextL10N& reply)
{
    const std::string locale = reply.locale.value_or("");
    // A reply that names no locale is filed under the current one. A "ca_ES" reply for text 153
    // goes under "153_ca_ES" even if the app has switched to "en_US" meanwhile.
    const std::string key = locale.empty() ? TextKey(TextID) : std::to_string(TextID) + "_" + locale;
    CACHED_TRANSLATIONS.try_emplace(key, reply.getText());
    Services::Current().preferences->SetString(key, reply.getText());
}

engine::Task<void> TranslationManager::FetchAndDeliver(int TextID, std::function<void(std::string)> callback)
{
    // If the fetch throws, the task ends here: nothing is kept and the callback does not run.
    const DataSchemes::TextL10N reply = co_await FetchFromAPI(TextID);
    // Kept before delivery, so the text is not lost if the callback throws.
    Keep(TextID, reply);
    callback(reply.getText());
}

engine::Task<std::string> TranslationManager::GetTextAsync(int TextID)
{
    if (std::optional<std::string> known = FindText(TextKey(TextID)))
        co_return std::move(*known);
    co_await engine::Delay { TextsConfig::beforeAsyncFetch };
    const DataSchemes::TextL10N reply = co_await FetchFromAPI(TextID);
    Keep(TextID, reply);
    co_return reply.getText();
}

// Unlike GetTextAsync, this neither looks in memory or the preferences first nor keeps the reply.
engine::Task<std::string> TranslationManager::GetTextFromAPI(int TextID)
{
    const DataSchemes::TextL10N reply = co_await FetchFromAPI(TextID);
    co_return reply.getText();
}

engine::Task<DataSchemes::TextL10N> TranslationManager::FetchFromAPI(int TextID)
{
    // With a session present the loop is skipped and the request goes out without a pause.
    while (!EnvironmentDataManager::getRecognitionSession()) {
        engine::LogInfo("Awaiting RS");
        co_await engine::Delay { TextsConfig::sessionPoll };
    }
    engine::LogInfo("RS NOT NULL");
    co_return co_await L10nHost::Current().network().GetTextL10n(TextID);
}

} // namespace quorin
