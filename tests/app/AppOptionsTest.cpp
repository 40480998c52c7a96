/*
 * Feeds lists of command-line words to the option parser and compares the options it fills in, or
 * the error text it returns, with what is expected. The tests go through one small helper and
 * share no state, so they can run in any order. Accepted command lines are checked field by field,
 * refused ones from a table of exact messages, and the usage text by fragments.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using quorin::AppOptionsParse;

// Takes the list by value so that a test can pass a braced list. The views point at string
// literals, which outlive the result. The program's own name is not part of the list: the first
// word is already an option.
AppOptionsParse parse(std::vector<std::string_view> arguments)
{
    return quorin::ParseAppOptions(arguments);
}

TEST(AppOptions, NoArgumentsMeansTheDefaults)
{
    const auto result = parse({});
    // Stops the test here if parsing failed, with the parser's message, since the fields below
    // would then say nothing useful.
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_FALSE(result.options.help);
    EXPECT_FALSE(result.options.headless);
    EXPECT_FALSE(result.options.dataDir);
    EXPECT_FALSE(result.options.frames);
    EXPECT_FALSE(result.options.serviceUrl);
}

TEST(AppOptions, ReadsEveryOptionInBothSpellings)
{
    // The same settings twice: first with the value as the next word, then joined with an equals
    // sign. The order differs too, so a parser that depended on position would fail one of the
    // lists.
    for (const auto& arguments : std::vector<std::vector<std::string_view>> {
             { "--headless", "--data-dir", "/tmp/q", "--frames", "120", "--service",
                 "http://127.0.0.1:8766/wapi", "--screenshot", "shot.png", "--ca-file", "ca.pem", "--script",
                 "tests/journeys/search.journey", "--events", "--narrate", "--quiet" },
             { "--frames=120", "--service=http://127.0.0.1:8766/wapi", "--data-dir=/tmp/q", "--headless",
                 "--screenshot=shot.png", "--ca-file=ca.pem", "--events",
                 "--script=tests/journeys/search.journey", "--quiet", "--narrate" },
         }) {
        const auto result = parse(arguments);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_TRUE(result.options.headless);
        EXPECT_EQ(result.options.dataDir, std::filesystem::path("/tmp/q"));
        EXPECT_EQ(result.options.frames, 120);
        EXPECT_EQ(result.options.serviceUrl, "http://127.0.0.1:8766/wapi");
        EXPECT_EQ(result.options.screenshot, std::filesystem::path("shot.png"));
        EXPECT_EQ(result.options.caFile, std::filesystem::path("ca.pem"));
        EXPECT_EQ(result.options.script, std::filesystem::path("tests/journeys/search.journey"));
        EXPECT_TRUE(result.options.events);
        EXPECT_TRUE(result.options.narrate);
        EXPECT_TRUE(result.options.quiet);
        // Help must stay off unless asked for, which is why it is tried on its own below.
        EXPECT_FALSE(result.options.help);
    }
    EXPECT_TRUE(parse({ "--help" }).options.help);
    // Zero is the lowest count accepted; the table below has -1 refused.
    EXPECT_EQ(parse({ "--frames", "0" }).options.frames, 0);
}

// One refused command line and the whole message it must give. The text is compared for equality,
// so rewording a message in the parser means changing it here too.
struct BadCommandLine {
    std::vector<std::string_view> arguments;
    std::string error;
};

TEST(AppOptions, RejectsWhatItDoesNotUnderstandAndSaysWhy)
{
    // Near misses matter as much as plain mistakes. "--frame=3" is not taken as short for
    // --frames, and its message leaves out the value. A word after --frames is its value even if
    // it starts with a dash, so "-1" is a bad number and not an unknown option. "12x" must not be
    // read as 12, and the twenty nines do not fit in 64 bits. A missing value and an empty one
    // ("--data-dir" and "--data-dir=") get different messages.
    const BadCommandLine bad[] = {
        { { "--fullscreen" }, "unknown option '--fullscreen'" },
        { { "--headless", "-x" }, "unknown option '-x'" },
        { { "--frame=3" }, "unknown option '--frame'" },
        { { "stray" }, "unexpected argument 'stray'" },
        { { "--frames" }, "--frames needs a value (N)" },
        { { "--frames", "ten" }, "--frames needs a whole number of frames, 0 or more, not 'ten'" },
        { { "--frames", "-1" }, "--frames needs a whole number of frames, 0 or more, not '-1'" },
        { { "--frames=12x" }, "--frames needs a whole number of frames, 0 or more, not '12x'" },
        { { "--frames", "99999999999999999999" },
            "--frames needs a whole number of frames, 0 or more, not '99999999999999999999'" },
        { { "--data-dir" }, "--data-dir needs a value (DIR)" },
        { { "--data-dir=" }, "--data-dir needs a folder" },
        { { "--service", "ftp://host" }, "--service needs an http:// or https:// URL, not 'ftp://host'" },
        { { "--headless=yes" }, "--headless takes no value" },
        { { "--script=" }, "--script needs a file name" },
        { { "--events=1" }, "--events takes no value" },
    };
    for (const auto& commandLine : bad) {
        // The cases share one expectation, so the trace tells which of them failed.
        SCOPED_TRACE(commandLine.error);
        EXPECT_EQ(parse(commandLine.arguments).error, commandLine.error);
    }
}

TEST(AppOptions, UsageListsEveryOptionWithItsValue)
{
    const std::string usage = quorin::AppUsage("quorin");
    // The name passed in has to appear in the first line; the rest is searched for fragments, so
    // descriptions can change freely.
    EXPECT_TRUE(usage.starts_with("Usage: quorin [options]\n"));
    for (std::string_view option : { "--help", "--headless", "--data-dir DIR", "--frames N", "--service URL",
             "--ca-file FILE", "--screenshot FILE" })
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

} // namespace
