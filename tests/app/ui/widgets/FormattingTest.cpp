/*
 * Checks the helpers that turn numbers and bytes into text, and the one that counts how many
 * corners of a box lie on the canvas. They are called directly, without an app. Most of the cases
 * sit where a result changes: at rounding limits, at a full day, at zero, below zero, at
 * not-a-number and on the canvas edges.
 */
#include "app/ui/widgets/FormatExtensions.h"
#include "app/ui/widgets/RendererExtensions.h"
#include "app/ui/widgets/TextExtensions.h"

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using quorin::FormatExtensions;

namespace {

TEST(FormatExtensions, ToHoursShowsTheTimeOfDayWithoutLeadingZeroHours)
{
    // Fractions of a second are cut off, but only after rounding to the millisecond: 59.9 stays at
    // 59 seconds, while 59.9996 becomes 60.000 and moves on to the next minute. Whole days are
    // dropped, so 90061 s, which is 25:01:01, shows as 1:01:01. A negative time keeps its sign,
    // and not-a-number counts as 0.
    const std::pair<float, const char*> cases[] = {
        { 3725, "1:02:05" },
        { 59, "0:00:59" },
        { 59.9f, "0:00:59" },
        // To the millisecond first, as a time span keeps it.
        { 59.9996f, "0:01:00" },
        { 90061, "1:01:01" },
        { 86399, "23:59:59" },
        { 86400, "0:00:00" },
        { 0, "0:00:00" },
        { -5, "-0:00:05" },
        { std::numeric_limits<float>::quiet_NaN(), "0:00:00" },
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatExtensions::ToHours(seconds), text) << seconds;
    EXPECT_EQ(FormatExtensions::SecondsToHoursFormat(7384), "2:03:04");
    // A time span counts milliseconds. The last 999 are cut off, which leaves 3725 s.
    EXPECT_EQ(FormatExtensions::ToHours(FormatExtensions::TimeSpan { 3'725'999 }), "1:02:05");
}

TEST(FormatExtensions, ToEurosPutsTheCentsOneSizeSmaller)
{
    engine::Text label36;
    label36.fontSize = 36;
    engine::Text label30;
    label30.fontSize = 30;
    struct Case {
        float price;
        const engine::Text& label;
        const char* separator;
        const char* text;
    };
    // The size in the tag is the label's font size less one, 36 giving 35. Cents are rounded to
    // two digits, so 0.125 becomes 13 and 1234.567 becomes 57. A price of zero, below zero or
    // not-a-number gives an empty text and not "0.00".
    const Case cases[] = {
        { 12.5f, label36, ".", "12.<size=35>50</size> €" },
        { 3, label30, ",", "3,<size=29>00</size> €" },
        { 0.125f, label30, ".", "0.<size=29>13</size> €" },
        { 1234.567f, label36, ",", "1234,<size=35>57</size> €" },
        { 0.99f, label36, ".", "0.<size=35>99</size> €" },
        { 0, label36, ".", "" },
        { -4, label36, ".", "" },
        { std::numeric_limits<float>::quiet_NaN(), label36, ".", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatExtensions::ToEuros(c.price, c.label, c.separator), c.text) << c.price;
    EXPECT_EQ(FormatExtensions::ToEuros(2, label30), "2.<size=29>00</size> €") << "no device: a point";
}

TEST(TextExtensions, BytesBecomeLowerCaseHexPairs)
{
    // 0x0A and 0x00 show that a leading zero is kept. Each byte gives exactly two characters, so
    // four bytes give eight.
    const std::uint8_t bytes[] = { 0x0A, 0xFF, 0x00, 0x9c };
    EXPECT_EQ(quorin::TextExtensions::ByteArrayToString(bytes), "0aff009c");
    EXPECT_EQ(quorin::TextExtensions::ByteArrayToString({}), "");
}

TEST(RendererExtensions, CountsTheCornersInsideTheCanvasEdgesIncluded)
{
    engine::Node screen("Canvas");
    engine::StretchToParent(screen);
    auto& canvas = screen.AddComponent<engine::Canvas>();
    engine::Node& card = screen.AddChild("card");
    struct Case {
        engine::Rect box;
        int corners;
    };
    // The canvas is 390 by 844, so the second box has its corners exactly on the edges, and all
    // four count. In the third, the left corners at x = 300 are inside and the right ones are
    // beyond 390, which gives 2. In the fourth only the corner at (300, 800) is inside.
    const Case cases[] = {
        { { 10, 10, 100, 100 }, 4 },
        { { 0, 0, 390, 844 }, 4 },
        { { 300, 10, 500, 100 }, 2 },
        { { 300, 800, 500, 900 }, 1 },
        { { -50, 100, 50, 900 }, 1 },
        { { 400, 10, 500, 100 }, 0 },
    };
    for (const Case& c : cases) {
        engine::PlaceAt(card, { 0, 0 }, c.box.min(), c.box.size());
        EXPECT_EQ(quorin::RendererExtensions::CountCornersVisibleFrom(card, canvas), c.corners) << c.box.xMin;
        // Full visibility means all four corners, so a box with even one corner outside does not
        // qualify.
        EXPECT_EQ(quorin::RendererExtensions::IsFullyVisibleFrom(card, canvas), c.corners == 4);
    }
}

} // namespace
