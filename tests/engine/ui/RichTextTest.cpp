/*
 * Runs short markup strings through the parser and compares the resulting runs, each a text with
 * its bold flag, colour and size, with lists written out by hand. A second group passes strings
 * through Strip to show which tags vanish and which stay as text. The last test reads colours from
 * hex and from names, the same values that the parser's colour tags rely on.
 */
#include "engine/ui/RichText.h"
#include "engine/ui/Color.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const Color white {};
const Color red { 1, 0, 0, 1 };
// The green part of #4BFF00 is 0x4B, or 75, so the division gives about 0.294. The runs are
// compared for equality, so this must be worked out as the parser does it, not rounded by hand.
const Color green { 0x4B / 255.0f, 1, 0, 1 };

TEST(RichText, TagsStyleTheirSpansAndNest)
{
    const TextStyle base { false, white, 36 };
    const auto runs = RichText::Parse("12.<size=35>50</size> <b><color=#4BFF00>ok</color> done</b>", base);
    const std::vector<TextRun> expected {
        { "12.", base },
        { "50", { false, white, 35 } },
        { " ", base },
        { "ok", { true, green, 36 } },
        { " done", { true, white, 36 } },
    };
    EXPECT_EQ(runs, expected);
}

TEST(RichText, TagsClosedOutOfOrderUndoOnlyTheirOwnKind)
{
    // The default style supplies the size 15 and the plain weight expected below.
    const TextStyle base {};
    // The bold tag closes while the colour is still open: "b" loses its weight but stays red until
    // the colour's own closing tag.
    const auto runs = RichText::Parse("<b><color=red>a</b>b</color>c", base);
    const std::vector<TextRun> expected {
        { "a", { true, red, 15 } },
        { "b", { false, red, 15 } },
        { "c", base },
    };
    EXPECT_EQ(runs, expected);
}

TEST(RichText, AnythingThatIsNotOneOfOurTagsStaysAsText)
{
    const std::pair<const char*, const char*> cases[] = {
        { "a < b and c > d", "a < b and c > d" },
        { "<i>x</i>", "<i>x</i>" },
        { "</b>x", "</b>x" },
        { "<size=big>x</size>", "<size=big>x</size>" },
        { "<color=nocolour>x", "<color=nocolour>x" },
        { "<b>open", "open" },
        { "<color=\"red\">q</color>", "q" },
        { "<size=0>x", "<size=0>x" },
        { "<b=1>x", "<b=1>x" },
    };
    for (const auto& [markup, plain] : cases)
        EXPECT_EQ(RichText::Strip(markup), plain) << markup;
}

TEST(Color, ParsesHexAndNames)
{
    EXPECT_EQ(Color::FromHex("#FF0000"), red);
    EXPECT_EQ(Color::FromHex("#4bff00"), green);
    EXPECT_EQ(Color::FromHex("#FF000080")->a, 128 / 255.0f);
    EXPECT_EQ(Color::FromName("Red"), red);
    EXPECT_EQ(Color::FromName("#FF0000"), red);
    for (const char* bad : { "FF0000", "#FF00", "#GG0000", "", "reddish" })
        EXPECT_FALSE(Color::FromName(bad).has_value()) << bad;
    const Color mid = Color::Lerp({ 0, 0, 0, 1 }, { 1, 1, 1, 1 }, 0.5f);
    EXPECT_FLOAT_EQ(mid.g, 0.5f);
}

} // namespace
