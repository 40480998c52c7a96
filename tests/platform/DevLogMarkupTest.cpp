/*
 * Runs a table of log texts through the markup stripper and compares each result with the expected
 * plain text.
 */
#include "platform/DevLogMarkup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MarkupCase {
    std::string input;
    std::string plain;
};

// Tags are removed one by one without pairing, so a lone closing tag goes too, whereas
// RichText::Strip keeps it. Tag names match in either case. A colour or size tag needs a value and
// a closing bracket to count. In "<color=<b>red>" only the inner tag is valid, and taking it out
// leaves "<color=red>", which is not scanned again.
const MarkupCase markupCases[] = {
    { "<b><color=#4BFF00>network controller successfully initialized</color></b>",
        "network controller successfully initialized" },
    { "<color=red>Error</color> on <b>send</b>", "Error on send" },
    { "12.<size=35>50</size> €", "12.50 €" },
    { "<size=12>small</size>", "small" },
    { "<i>it</i><u>un</u><s>st</s>", "itunst" },
    { "<B>upper case tags</B> <COLOR=Red>too</COLOR>", "upper case tags too" },
    { "<color=\"#FF0000\">quoted</color>", "quoted" },
    { "<b>never closed", "never closed" },
    { "closed only</b>", "closed only" },
    // Text that merely looks like markup stays as it is.
    { "a < b and c > d", "a < b and c > d" },
    { "List<int> and <html>", "List<int> and <html>" },
    { "<bold>", "<bold>" },
    { "<color>no value</color>", "<color>no value" },
    { "<color=>empty value", "<color=>empty value" },
    { "<size=12 unterminated", "<size=12 unterminated" },
    { "<color=<b>red>", "<color=red>" },
    { "</b", "</b" },
    { "<", "<" },
    { "", "" },
};

TEST(DevLogMarkup, StripsOnlyRichTextTags)
{
    for (const auto& markup : markupCases) {
        SCOPED_TRACE(markup.input);
        EXPECT_EQ(platform::StripMarkup(markup.input), markup.plain);
    }
}

} // namespace
