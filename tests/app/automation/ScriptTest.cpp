/*
 * Feeds journey script text to the parser and checks the commands, or the error, that come back.
 * One table pairs good lines with the verb, text and seconds they must give, and a second pairs
 * bad lines with the exact message of the exception. The last tests go from single lines to longer
 * texts, where line numbers must match the source, and then to a script on disk. No command is
 * carried out here: the tests look at parsed data alone.
 */
#include "app/automation/Script.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using quorin::ScriptVerb;

// One accepted line with the fields the parser must fill from it. Commands without a text expect
// an empty one and commands without a time expect 0, so a stray value in an unused field fails as
// well.
struct GoodLine {
    const char* line;
    ScriptVerb verb;
    const char* text;
    double seconds;
};

TEST(ScriptParser, ReadsEachCommandWithItsArguments)
{
    // The literals are escaped twice, once for C++ and once for the script. The back\slash case
    // reaches the parser with two backslashes inside its quotes and must come out with one.
    const GoodLine cases[] = {
        { "wait-screen Search", ScriptVerb::WaitScreen, "Search", quorin::defaultScriptWaitSeconds },
        { "wait-screen Timeline 30", ScriptVerb::WaitScreen, "Timeline", 30 },
        { "wait-text \"El último verano\" 2.5", ScriptVerb::WaitText, "El último verano", 2.5 },
        { "expect-text Descubre", ScriptVerb::ExpectText, "Descubre", 0 },
        { "expect-no-text \"No results\"", ScriptVerb::ExpectNoText, "No results", 0 },
        { "tap \"Play now\"", ScriptVerb::Tap, "Play now", 0 },
        { "tap-node tab_search", ScriptVerb::TapNode, "tab_search", 0 },
        { "type \"<b>bold</b> as typed\"", ScriptVerb::Type, "<b>bold</b> as typed", 0 },
        { "back", ScriptVerb::Back, "", 0 },
        { "wait 0", ScriptVerb::Wait, "", 0 },
        { "screenshot docs/screens/search.png", ScriptVerb::Screenshot, "docs/screens/search.png", 0 },
        { "service stop", ScriptVerb::Service, "stop", 0 },
        { "service start", ScriptVerb::Service, "start", 0 },
        { "service expire-sessions", ScriptVerb::Service, "expire-sessions", 0 },
        { "push \"Hola, mundo\"", ScriptVerb::Push, "Hola, mundo", 0 },
        { "quit", ScriptVerb::Quit, "", 0 },
        // Quotes: blanks and '#' kept, \" and \\ inside, quoted parts of a word joined.
        { "tap \"Say \\\"hi\\\" # not a comment\"", ScriptVerb::Tap, "Say \"hi\" # not a comment", 0 },
        { "tap \"back\\\\slash\"", ScriptVerb::Tap, "back\\slash", 0 },
        { "tap two\" words\"", ScriptVerb::Tap, "two words", 0 },
        // A comment starts with a '#' that begins a word.
        { "tap C# # the language", ScriptVerb::Tap, "C#", 0 },
        { "\t wait-text   Ready\t3   ", ScriptVerb::WaitText, "Ready", 3 },
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        // These lines have no newline at the end, so the parser must accept a last line that
        // nothing terminates.
        const quorin::Script script = quorin::ParseScript(c.line);
        // ASSERT rather than EXPECT, because the next line indexes the first command and an empty
        // list would be read out of bounds.
        ASSERT_EQ(script.commands.size(), 1u);
        const quorin::ScriptCommand& command = script.commands[0];
        EXPECT_EQ(command.line, 1);
        EXPECT_EQ(command.verb, c.verb);
        EXPECT_EQ(command.text, c.text);
        EXPECT_DOUBLE_EQ(command.seconds, c.seconds);
    }
}

// The newline separates the two commands. The first has four numbers and falls back to the default
// duration, while the fifth number of the second, 1.5, is its duration.
TEST(ScriptParser, ADragTakesTwoPointsAndOptionalSeconds)
{
    const quorin::Script script = quorin::ParseScript("drag 195 600 195 200\ndrag 10.5 20 30 40 1.5");
    ASSERT_EQ(script.commands.size(), 2u);
    // The parentheses keep the preprocessor from splitting the macro argument at the comma inside
    // the braces.
    EXPECT_EQ(script.commands[0].from, (engine::Vec2 { 195, 600 }));
    EXPECT_EQ(script.commands[0].to, (engine::Vec2 { 195, 200 }));
    EXPECT_DOUBLE_EQ(script.commands[0].seconds, quorin::defaultDragSeconds);
    EXPECT_EQ(script.commands[1].from, (engine::Vec2 { 10.5f, 20 }));
    EXPECT_DOUBLE_EQ(script.commands[1].seconds, 1.5);
}

// A rejected line and its whole message, compared letter for letter, so rewording an error in the
// parser means editing this table too.
struct BadLine {
    const char* line;
    const char* message;
};

TEST(ScriptParser, AMistakeNamesItsLineCommandAndWhatIsWrong)
{
    // The number of arguments and their values are reported differently: a bare service gets a
    // count, service restart gets the word it used. The hint about double quotes comes with
    // surplus arguments to a TEXT command, not with those to wait-screen. The refusals of 2s and
    // nan show that the whole word must be a finite number, even though common number parsers
    // would take part or all of it.
    const BadLine cases[] = {
        { "frobnicate now", "script line 1: frobnicate: unknown command" },
        { "Tap Play", "script line 1: Tap: unknown command" },
        { "tap Play now",
            "script line 1: tap: takes TEXT, got 2 arguments (write a text with spaces in double quotes)" },
        { "tap", "script line 1: tap: takes TEXT, got 0 arguments" },
        { "wait-text", "script line 1: wait-text: takes TEXT [SECONDS], got 0 arguments" },
        { "wait-screen Search 5 more", "script line 1: wait-screen: takes NAME [SECONDS], got 3 arguments" },
        { "back now", "script line 1: back: takes no arguments, got 1 argument" },
        { "quit 0", "script line 1: quit: takes no arguments, got 1 argument" },
        { "service restart", "script line 1: service: takes stop, start or expire-sessions, not 'restart'" },
        { "service", "script line 1: service: takes stop|start|expire-sessions, got 0 arguments" },
        { "wait", "script line 1: wait: takes SECONDS, got 0 arguments" },
        { "wait soon", "script line 1: wait: SECONDS must be a number of seconds, 0 or more, not 'soon'" },
        { "wait -1", "script line 1: wait: SECONDS must be a number of seconds, 0 or more, not '-1'" },
        { "wait 2s", "script line 1: wait: SECONDS must be a number of seconds, 0 or more, not '2s'" },
        { "wait-text Ready nan",
            "script line 1: wait-text: SECONDS must be a number of seconds, 0 or more, not 'nan'" },
        { "drag 1 2 3", "script line 1: drag: takes X1 Y1 X2 Y2 [SECONDS], got 3 arguments" },
        { "drag 1 2 x 4", "script line 1: drag: X2 must be a number of canvas units, not 'x'" },
        { "tap \"unclosed", "script line 1: tap: a double quote is not closed" },
        { "tap \"\"", "script line 1: tap: TEXT is empty" },
        { "tap-node \"\"", "script line 1: tap-node: NAME is empty" },
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            quorin::ParseScript(c.line);
            // Reached when nothing was thrown. ADD_FAILURE lets the loop go on to the next case,
            // where FAIL would leave the test.
            ADD_FAILURE() << "no error";
        } catch (const quorin::ScriptError& error) {
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(error.line(), 1);
        }
    }
}

TEST(ScriptParser, LinesAreCountedAcrossBlanksCommentsAndWindowsLineEnds)
{
    const std::string text = "# a journey\r\n\r\nwait-screen Descubre\r\n   # indented comment\n"
                             "tap-node tab_search\nwait-text Buscar 3 5\n";
    try {
        quorin::ParseScript(text);
        FAIL() << "no error";
    } catch (const quorin::ScriptError& error) {
        EXPECT_STREQ(error.what(),
            "script line 6: wait-text: takes TEXT [SECONDS], got 3 arguments (write a text with spaces in double "
            "quotes)");
    }
    // Mixes both kinds of line end. The line holding two blanks is number 4, which puts tap-node
    // on 5.
    const quorin::Script script = quorin::ParseScript("# only\n\nwait-screen Descubre\r\n  \ntap-node tab_search # go");
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].line, 3);
    // A carriage return left on the word would make this comparison fail.
    EXPECT_EQ(script.commands[0].text, "Descubre");
    EXPECT_EQ(script.commands[1].line, 5);
    // A script with nothing to do is valid and gives an empty list, not an error.
    EXPECT_TRUE(quorin::ParseScript("").commands.empty());
    EXPECT_TRUE(quorin::ParseScript("# nothing but a comment").commands.empty());
}

TEST(ScriptParser, LoadingKeepsTheFileAndSaysWhenItCannotBeRead)
{
    testing_support::TempFolder folder;
    const auto file = folder.path() / "search.journey";
    testing_support::WriteFile(file, "tap-node tab_search\nwait-screen Search\n");
    const quorin::Script script = quorin::LoadScript(file);
    // The path comes back with the commands, which parsing bare text could not supply.
    EXPECT_EQ(script.file, file);
    EXPECT_EQ(script.commands.size(), 2u);
    try {
        quorin::LoadScript(folder.path() / "missing.journey");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "cannot read the script " + (folder.path() / "missing.journey").string());
    }
}

} // namespace
