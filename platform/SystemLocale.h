#pragma once

#include "platform/Environment.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What the user's locale settings say about language and number format.

// The language of a POSIX locale name in lower case: "ca_ES.UTF-8@valencia"
// gives "ca". "C", "POSIX" and names without a language give "".
std::string LanguageCodeOfLocale(std::string_view localeName);

// The English name of the locale's language ("Catalan", "English",
// "Spanish"...), "Unknown" when it names no language we know.
std::string LanguageNameOfLocale(std::string_view localeName);

// The locale that decides messages (LC_ALL, else LC_MESSAGES, else LANG) and
// numbers (LC_ALL, else LC_NUMERIC, else LANG), as POSIX orders them.
std::optional<std::string> MessagesLocale(const EnvironmentLookup& environment);
std::optional<std::string> NumericLocale(const EnvironmentLookup& environment);

std::string SystemLanguageName(const EnvironmentLookup& environment);

// The decimal separator the C library gives for a locale; nothing when that
// locale is not installed on this machine.
using DecimalSeparatorLookup = std::function<std::optional<std::string>(const std::string& localeName)>;
std::optional<std::string> CLibraryDecimalSeparator(const std::string& localeName);

// The decimal separator of the user's number format: the C library's answer
// for the numeric locale, or, when that locale is not installed, the usual
// separator of its language ("," for Spanish and Catalan, "." for English).
std::string DecimalSeparator(
    const EnvironmentLookup& environment, const DecimalSeparatorLookup& lookup = CLibraryDecimalSeparator);

} // namespace platform
