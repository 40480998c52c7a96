/*
 * Checks how locale names and environment variables become an English language name and a decimal
 * separator. The variables come from a table and the question whether a locale is installed goes
 * to a callable, so most results do not depend on the host. Only the last test asks the real C
 * library.
 */
#include "platform/SystemLocale.h"

#include "support/EnvironmentTable.h"

#include <gtest/gtest.h>

namespace {

using testing_support::EnvironmentTable;

// One locale name and the language expected for it, which is Unknown when no language is
// recognised.
struct LanguageCase {
    std::string localeName;
    std::string languageName;
};

// Territory, encoding and modifier do not change the answer, so ca_AD and ca_ES@valencia are both
// Catalan, and letter case is ignored, as EN_us shows. The three letters of ast and the digit in
// e1 lead to Unknown.
const LanguageCase languageCases[] = {
    { "ca_ES.UTF-8", "Catalan" },
    { "ca_ES@valencia", "Catalan" },
    { "ca_AD", "Catalan" },
    { "es_ES.UTF-8", "Spanish" },
    { "es_MX", "Spanish" },
    { "en_US.UTF-8", "English" },
    { "en_GB", "English" },
    { "en", "English" },
    { "EN_us", "English" },
    { "fr_FR.UTF-8", "French" },
    { "de_DE", "German" },
    { "pt_BR.UTF-8", "Portuguese" },
    { "zh-Hans", "Chinese" },
    { "nb_NO.UTF-8", "Norwegian" },
    { "C", "Unknown" },
    { "C.UTF-8", "Unknown" },
    { "POSIX", "Unknown" },
    { "", "Unknown" },
    { "xx_YY", "Unknown" },
    { "ast_ES", "Unknown" },
    { "e1_US", "Unknown" },
};

TEST(SystemLocale, NamesTheLanguageOfALocaleInEnglish)
{
    for (const auto& language : languageCases) {
        SCOPED_TRACE(language.localeName);
        EXPECT_EQ(platform::LanguageNameOfLocale(language.localeName), language.languageName);
    }
}

// A set of variables with the language and separator they should give. The two are decided
// separately and can come from different variables.
struct EnvironmentCase {
    std::map<std::string, std::string> variables;
    std::string languageName;
    std::string decimalSeparator;
};

// The locales named here are looked up as not installed, so the separator
// comes from the language.
const EnvironmentCase environmentCases[] = {
    { { { "LANG", "ca_ES.UTF-8" } }, "Catalan", "," },
    { { { "LANG", "es_ES.UTF-8" } }, "Spanish", "," },
    { { { "LANG", "en_US.UTF-8" } }, "English", "." },
    { { { "LANG", "fr_FR.UTF-8" } }, "French", "," },
    { { { "LANG", "ja_JP.UTF-8" } }, "Japanese", "." },
    { { { "LC_ALL", "ca_ES" }, { "LC_MESSAGES", "en_US" }, { "LC_NUMERIC", "en_US" }, { "LANG", "en_US" } },
        "Catalan", "," },
    { { { "LC_MESSAGES", "en_US" }, { "LANG", "es_ES" } }, "English", "," },
    { { { "LC_NUMERIC", "en_US" }, { "LANG", "ca_ES" } }, "Catalan", "." },
    { { { "LC_ALL", "" }, { "LC_MESSAGES", "" }, { "LANG", "ca_ES" } }, "Catalan", "," },
    { { { "LANG", "C.UTF-8" } }, "Unknown", "." },
    { {}, "Unknown", "." },
};

// LC_ALL wins for both answers. Otherwise LC_MESSAGES decides the language and LC_NUMERIC the
// separator, each ahead of LANG. With LC_NUMERIC=en_US and LANG=ca_ES the language is Catalan but
// the separator is a point.
TEST(SystemLocale, ReadsLanguageAndSeparatorFromTheVariablesThatDecide)
{
    // An empty optional means the locale is not installed, which makes DecimalSeparator go by the
    // language.
    auto notInstalled = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    for (const auto& environment : environmentCases) {
        std::string trace;
        for (const auto& [name, value] : environment.variables)
            trace += name + "=" + value + " ";
        SCOPED_TRACE(trace);
        const auto lookup = EnvironmentTable(environment.variables);
        EXPECT_EQ(platform::SystemLanguageName(lookup), environment.languageName);
        EXPECT_EQ(platform::DecimalSeparator(lookup, notInstalled), environment.decimalSeparator);
    }
}

TEST(SystemLocale, AnInstalledLocaleHasTheLastWordOnTheSeparator)
{
    std::string askedFor;
    auto installed = [&](const std::string& localeName) -> std::optional<std::string> {
        askedFor = localeName;
        // No row of the table above expects an apostrophe, so seeing it proves that the answer
        // came from this callable.
        return "'";
    };
    EXPECT_EQ(
        platform::DecimalSeparator(EnvironmentTable({ { "LC_NUMERIC", "de_CH.UTF-8" } }), installed), "'");
    // The name is passed on whole, encoding included, because that is how an installed locale is
    // identified.
    EXPECT_EQ(askedFor, "de_CH.UTF-8");
}

TEST(SystemLocale, TheCLibraryKnowsItsOwnLocales)
{
    // C and POSIX are present in every standard C library on this platform, so no extra locale has
    // to be installed.
    EXPECT_EQ(platform::CLibraryDecimalSeparator("C"), ".");
    EXPECT_EQ(platform::CLibraryDecimalSeparator("POSIX"), ".");
    // An unknown locale gives no value rather than a point, so a caller can tell the two apart.
    EXPECT_EQ(platform::CLibraryDecimalSeparator("no_SUCH.locale"), std::nullopt);
}

} // namespace
