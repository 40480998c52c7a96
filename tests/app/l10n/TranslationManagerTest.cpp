/*
 * Checks how the app's locale is chosen, kept and guarded. The first lookup picks a locale from
 * the system language and stores its number under currentLocale; later lookups follow the stored
 * number. The locale calls are static, so each test first builds a TestApp with its own
 * preferences and system language, and leaves the app itself unstarted.
 */
#include "app/TestApp.h"

#include "app/l10n/TranslationManager.h"

#include <gtest/gtest.h>

using apptest::TestApp;
using apptest::TestAppOptions;
using quorin::TranslationManager;

namespace {

TEST(CurrentLocale, TheFirstLookupChoosesFromTheSystemLanguageAndStoresIt)
{
    struct Case {
        const char* systemLanguage;
        const char* code;
        int id;
    };
    // The numbers 0, 1 and 2 stand for es_ES, ca_ES and en_US. The language name is matched with
    // its case: "Catalan" gives 1, while "catalan" falls back to 0 just as French does.
    for (const Case& c :
        { Case { "Catalan", "ca_ES", 1 }, Case { "English", "en_US", 2 }, Case { "Spanish", "es_ES", 0 },
            Case { "French", "es_ES", 0 }, Case { "Unknown", "es_ES", 0 }, Case { "catalan", "es_ES", 0 } }) {
        TestApp app(TestAppOptions { .systemLanguage = c.systemLanguage, .start = false });
        EXPECT_FALSE(app.preferences().HasKey("currentLocale"));
        EXPECT_EQ(TranslationManager::getCurrentLocale(), c.code) << c.systemLanguage;
        EXPECT_EQ(app.preferences().GetInt("currentLocale", -1), c.id) << c.systemLanguage;
        EXPECT_EQ(TranslationManager::getCurrentLocaleID(), c.id) << c.systemLanguage;
    }
}

TEST(CurrentLocale, AChosenLocaleStaysAcrossRestartsUntilTheStoreIsWiped)
{
    platform::PreferenceMap stored;
    {
        TestApp app(TestAppOptions { .systemLanguage = "Catalan", .start = false });
        TranslationManager::setCurrentLocale(2);
        EXPECT_EQ(TranslationManager::getCurrentLocale(), "en_US");
        stored = app.preferences().values();
    }
    TestApp restarted(TestAppOptions { .preferences = stored, .systemLanguage = "Catalan", .start = false });
    EXPECT_EQ(TranslationManager::getCurrentLocale(), "en_US");

    restarted.preferences().DeleteAll();
    EXPECT_EQ(TranslationManager::getCurrentLocale(), "ca_ES");
    EXPECT_EQ(restarted.preferences().GetInt("currentLocale"), 1);
}

TEST(CurrentLocale, AStoredValueThatNamesNoLocaleIsReplacedByTheDefault)
{
    // Valid numbers run from 0 to 2, so 3 is the first past the end. The string shows that a value
    // of the wrong type is replaced too, even if it spells a real locale code.
    const platform::PreferenceValue badValues[] = { 3, -1, 1000, std::string("en_US") };
    for (const auto& bad : badValues) {
        TestApp app(TestAppOptions {
            .preferences = { { "currentLocale", bad } }, .systemLanguage = "English", .start = false });
        EXPECT_EQ(TranslationManager::getCurrentLocale(), "en_US");
        EXPECT_EQ(app.preferences().GetInt("currentLocale", -1), 2);
        EXPECT_TRUE(app.log().Contains(engine::LogLevel::Warning, "names no locale"));
    }
}

TEST(CurrentLocale, SettingAnIdThatNamesNoLocaleIsRefused)
{
    TestApp app(TestAppOptions { .start = false });
    TranslationManager::setCurrentLocale(1);
    EXPECT_THROW(TranslationManager::setCurrentLocale(3), std::out_of_range);
    EXPECT_THROW(TranslationManager::setCurrentLocale(-1), std::out_of_range);
    // The refused calls leave the earlier choice, 1, in place.
    EXPECT_EQ(TranslationManager::getCurrentLocale(), "ca_ES");
}

} // namespace
