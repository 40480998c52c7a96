/*
 * Keeps the current locale in the preferences store as an index into localesAvailable. Reading it
 * can also write: a missing or unusable index is replaced by one chosen from the system language,
 * so getCurrentLocale has a valid index to look up.
 */
#include "app/l10n/TranslationManager.h"

#include "app/base/ProcessReset.h"
#include "app/base/Services.h"

#include "engine/Log.h"

#include <stdexcept>

namespace quorin {
namespace {

const ProcessReset forgetTexts { "TranslationManager", [] { TranslationManager::ForgetTexts(); } };

// Positions in localesAvailable. They are saved in the preferences, so reordering that array would
// change what a stored choice means.
constexpr int spanishID = 0;
constexpr int catalanID = 1;
constexpr int englishID = 2;

bool NamesALocale(int localeID)
{
    return localeID >= 0 && localeID < static_cast<int>(TranslationManager::localesAvailable.size());
}

} // namespace

std::string TranslationManager::getCurrentLocale()
{
    return std::string(localesAvailable[static_cast<std::size_t>(getCurrentLocaleID())]);
}

int TranslationManager::getCurrentLocaleID()
{
    const platform::Preferences& preferences = *Services::Current().preferences;
    if (!preferences.HasKey(currentLocaleKey))
        return getAndSetDefaultLocaleID();
    const int stored = preferences.GetInt(currentLocaleKey, -1);
    if (NamesALocale(stored))
        return stored;
    engine::LogWarning(
        "stored locale " + std::to_string(stored) + " names no locale; choosing the default again");
    return getAndSetDefaultLocaleID();
}

void TranslationManager::setCurrentLocale(int localeID)
{
    // Checked before writing, so a refused ID leaves the stored one as it was.
    if (!NamesALocale(localeID))
        throw std::out_of_range("locale ID " + std::to_string(localeID) + " names no locale");
    Services::Current().preferences->SetInt(currentLocaleKey, localeID);
}

int TranslationManager::getAndSetDefaultLocaleID()
{
    const std::string& language = Services::Current().deviceInfo.systemLanguage;
    // A system language of "French" matches neither name and gives 0, "es_ES".
    const int localeID = language == "Catalan" ? catalanID : language == "English" ? englishID : spanishID;
    setCurrentLocale(localeID);
    return localeID;
}

} // namespace quorin
