#pragma once

#include "app/records/TextL10N.h"

#include "engine/Task.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// The app's language and its numbered texts in that language. The locale is
// kept in the preferences store as its index in localesAvailable, the locale
// ID; it is chosen from the system language on the first lookup of an
// installation. A text is looked up in memory, then in the preferences
// store, and only then asked of the service (in the language of the current
// recognition session), and kept in both under "ID_locale".
class TranslationManager {
public:
    static constexpr std::array<std::string_view, 3> localesAvailable { "es_ES", "ca_ES", "en_US" };
    static constexpr std::string_view currentLocaleKey = "currentLocale";

    static std::string getCurrentLocale();
    // A stored ID that names no locale is replaced by the default one.
    static int getCurrentLocaleID();
    // Throws std::out_of_range for an ID that names no locale.
    static void setCurrentLocale(int localeID);
    // The locale of the system language (Catalan 1, English 2, anything
    // else 0), stored as the current one.
    static int getAndSetDefaultLocaleID();

    // Every text found or fetched during this process, by key; entries are
    // added, never replaced.
    static inline std::map<std::string, std::string, std::less<>> CACHED_TRANSLATIONS;

    // Delivers the text: before returning when it is in memory or stored,
    // otherwise once the service has answered. A failed request never calls
    // back.
    static void GetText(int TextID, std::function<void(std::string)> callback);
    // The same as an operation; it fails when the service request fails.
    static engine::Task<std::string> GetTextAsync(int TextID);
    // The service branch of GetText, started and not awaited.
    static void GetTextWithAction(int TextID, std::function<void(std::string)> callback);
    // Waits for a recognition session (checking every 100 ms, without end)
    // and asks the service.
    static engine::Task<std::string> GetTextFromAPI(int TextID);
    static void SaveTextInCache(int TextID, std::string TextContent);
    // "153_ca_ES": the text's number and the current locale.
    static std::string TextKey(int TextID);

    // The text when it is in memory or stored, without asking the service.
    static std::optional<std::string> StoredText(int TextID) { return FindText(TextKey(TextID)); }

    // The texts in memory are the process's: a new app starts without them.
    static void ForgetTexts() { CACHED_TRANSLATIONS.clear(); }

private:
    static std::optional<std::string> FindText(const std::string& key);
    static engine::Task<DataSchemes::TextL10N> FetchFromAPI(int TextID);
    // Keeps a fetched text under the language it came in, which is not the
    // current one when the language changed while it was on its way.
    static void Keep(int TextID, const DataSchemes::TextL10N& reply);
    static engine::Task<void> FetchAndDeliver(int TextID, std::function<void(std::string)> callback);
};

} // namespace quorin
