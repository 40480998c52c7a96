#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorin {

// The app's language, and (to come) its numbered texts in that language.
// The locale is kept in the preferences store as its index in
// localesAvailable, the locale ID; it is chosen from the system language on
// the first lookup of an installation.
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
};

} // namespace quorin
