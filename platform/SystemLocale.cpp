/*
 * Derives the language name and the decimal separator from locale names found in the environment.
 * A locale name is chosen by variable priority, reduced to its language code and looked up in a
 * fixed table. For the separator, the supplied lookup is asked first and the table serves only as
 * the fallback. The environment and the lookup are passed in, so nothing is remembered between
 * calls.
 */
#include "platform/SystemLocale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace platform {
namespace {

struct Language {
    std::string_view code; // ISO 639-1, or the older code some systems still use
    std::string_view englishName;
    bool decimalComma;
};

// Searched from front to back by exact match, so the order is free but codes must be in lower
// case. Several codes may share a name, as "he" and "iw" do.
constexpr std::array languages {
    Language { "af", "Afrikaans", true },
    Language { "ar", "Arabic", false },
    Language { "be", "Belarusian", true },
    Language { "bg", "Bulgarian", true },
    Language { "ca", "Catalan", true },
    Language { "cs", "Czech", true },
    Language { "da", "Danish", true },
    Language { "de", "German", true },
    Language { "el", "Greek", true },
    Language { "en", "English", false },
    Language { "es", "Spanish", true },
    Language { "et", "Estonian", true },
    Language { "eu", "Basque", true },
    Language { "fi", "Finnish", true },
    Language { "fo", "Faroese", true },
    Language { "fr", "French", true },
    Language { "gl", "Galician", true },
    Language { "he", "Hebrew", false },
    Language { "iw", "Hebrew", false },
    Language { "hi", "Hindi", false },
    Language { "hr", "Croatian", true },
    Language { "hu", "Hungarian", true },
    Language { "id", "Indonesian", true },
    Language { "in", "Indonesian", true },
    Language { "is", "Icelandic", true },
    Language { "it", "Italian", true },
    Language { "ja", "Japanese", false },
    Language { "ko", "Korean", false },
    Language { "lt", "Lithuanian", true },
    Language { "lv", "Latvian", true },
    Language { "nb", "Norwegian", true },
    Language { "nn", "Norwegian", true },
    Language { "no", "Norwegian", true },
    Language { "nl", "Dutch", true },
    Language { "pl", "Polish", true },
    Language { "pt", "Portuguese", true },
    Language { "ro", "Romanian", true },
    Language { "ru", "Russian", true },
    Language { "sk", "Slovak", true },
    Language { "sl", "Slovenian", true },
    Language { "sr", "Serbian", true },
    Language { "sv", "Swedish", true },
    Language { "th", "Thai", false },
    Language { "tr", "Turkish", true },
    Language { "uk", "Ukrainian", true },
    Language { "vi", "Vietnamese", true },
    Language { "zh", "Chinese", false },
};

// The pointer refers to the constant table and stays valid for the whole run; null means the code
// is not listed.
const Language* findLanguage(std::string_view code)
{
    auto found = std::find_if(
        languages.begin(), languages.end(), [&](const Language& language) { return language.code == code; });
    return found == languages.end() ? nullptr : &*found;
}

std::optional<std::string> firstSet(
    const EnvironmentLookup& environment, std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names) {
        // A variable that is set but empty counts as unset: with LC_ALL="" and LANG="de_DE" the
        // result is "de_DE".
        if (auto value = environment(name); value && !value->empty())
            return value;
    }
    return std::nullopt;
}

} // namespace

std::string LanguageCodeOfLocale(std::string_view localeName)
{
    // Cuts at the first separator, so "pt-BR" gives "pt". Without a separator the whole name is
    // kept.
    std::string_view language = localeName.substr(0, localeName.find_first_of("_.@-"));
    // Compared after the cut, so "C.UTF-8" is caught too, and before lower-casing, since the match
    // is on capitals.
    if (language == "C" || language == "POSIX")
        return "";
    std::string code;
    for (char c : language) {
        // A single character that is not a letter rejects the whole name. The cast is needed
        // because isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return "";
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return code;
}

std::string LanguageNameOfLocale(std::string_view localeName)
{
    const Language* language = findLanguage(LanguageCodeOfLocale(localeName));
    return language ? std::string(language->englishName) : "Unknown";
}

std::optional<std::string> MessagesLocale(const EnvironmentLookup& environment)
{
    return firstSet(environment, { "LC_ALL", "LC_MESSAGES", "LANG" });
}

std::optional<std::string> NumericLocale(const EnvironmentLookup& environment)
{
    return firstSet(environment, { "LC_ALL", "LC_NUMERIC", "LANG" });
}

std::string SystemLanguageName(const EnvironmentLookup& environment)
{
    // With no variable set, the empty name matches no table entry and the result is "Unknown".
    return LanguageNameOfLocale(MessagesLocale(environment).value_or(""));
}

std::optional<std::string> CLibraryDecimalSeparator(const std::string& localeName)
{
    // Creates a separate locale object for number formatting, so the locale of the running program
    // does not change.
    locale_t locale = ::newlocale(LC_NUMERIC_MASK, localeName.c_str(), static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return std::nullopt;
    // Copied into a string before the locale is freed, because the returned text may belong to it.
    std::string separator = ::nl_langinfo_l(RADIXCHAR, locale);
    ::freelocale(locale);
    if (separator.empty())
        return std::nullopt;
    return separator;
}

std::string DecimalSeparator(const EnvironmentLookup& environment, const DecimalSeparatorLookup& lookup)
{
    // "C" stands in when no variable is set, so the lookup gets a usable name.
    const std::string localeName = NumericLocale(environment).value_or("C");
    if (auto separator = lookup(localeName))
        return *separator;
    // Reached only when the lookup has no answer. "de_DE.UTF-8" then reduces to "de" and gives a
    // comma; "C" or an unlisted language gives a point.
    const Language* language = findLanguage(LanguageCodeOfLocale(localeName));
    return language && language->decimalComma ? "," : ".";
}

} // namespace platform
