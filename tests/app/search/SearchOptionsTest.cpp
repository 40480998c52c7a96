/*
 * Checks the command line flags of the headless search by handing argument lists to
 * ParseAppOptions. A good list fills the options; a bad one gives a result that is not ok, with an
 * error that starts with the flag's name.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The views don't own their text, so it must outlive the call; the string literals used here do.
quorin::AppOptionsParse Parse(std::vector<std::string_view> arguments)
{
    return quorin::ParseAppOptions(arguments);
}

TEST(SearchOptions, TheHeadlessSearchFlagsAreRead)
{
    const auto parse = Parse({ "--headless", "--auto-search", "--mic", "media:abc@42.5",
        "--mic-noise-db=-3.5", "--exit-on-timeline" });
    ASSERT_TRUE(parse.ok()) << parse.error;
    EXPECT_TRUE(parse.options.autoSearch);
    EXPECT_TRUE(parse.options.exitOnTimeline);
    EXPECT_EQ(parse.options.mic, "media:abc@42.5");
    EXPECT_EQ(parse.options.micNoiseDb, -3.5);

    const auto plain = Parse({ "--headless" });
    // Flags that were not given leave their optionals empty, which keeps a missing noise level
    // apart from a given 0 dB.
    EXPECT_FALSE(plain.options.autoSearch);
    EXPECT_FALSE(plain.options.mic.has_value());
    EXPECT_FALSE(plain.options.micNoiseDb.has_value());
}

TEST(SearchOptions, BadMicrophoneValuesAreUsageErrorsThatSayWhy)
{
    struct Case {
        std::vector<std::string_view> arguments;
        std::string errorStart;
    };
    // 3dB begins with a number and inf is one to many parsers, so these cases demand a value that
    // is a finite number from end to end.
    const std::vector<Case> cases {
        { { "--mic", "radio:1" }, "--mic: " },
        { { "--mic", "media:" }, "--mic: " },
        { { "--mic-noise-db", "loud" }, "--mic-noise-db needs a signal-to-noise ratio in dB" },
        { { "--mic-noise-db", "3dB" }, "--mic-noise-db needs a signal-to-noise ratio in dB" },
        { { "--mic-noise-db", "inf" }, "--mic-noise-db needs a signal-to-noise ratio in dB" },
        { { "--auto-search=yes" }, "--auto-search takes no value" },
    };
    for (const Case& c : cases) {
        const auto parse = Parse(c.arguments);
        EXPECT_FALSE(parse.ok()) << c.arguments[0];
        EXPECT_TRUE(parse.error.starts_with(c.errorStart)) << parse.error;
    }
}

} // namespace
