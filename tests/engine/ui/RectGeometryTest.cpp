/*
 * Checks how anchors, pivot, position, size and scale turn into world rectangles, and how world
 * points map back into a node. Each test builds a small tree under a root that fills the canvas,
 * changes RectTransform values, and compares the edges with numbers worked out by hand.
 * Coordinates start at the bottom-left and y grows upwards.
 */
#include "engine/ui/RectGeometry.h"
#include "engine/Node.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Edges are compared one by one, so a failure names the edge that is off, and with a tolerance of
// a few rounding steps.
void ExpectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_FLOAT_EQ(actual.xMin, expected.xMin);
    EXPECT_FLOAT_EQ(actual.yMin, expected.yMin);
    EXPECT_FLOAT_EQ(actual.xMax, expected.xMax);
    EXPECT_FLOAT_EQ(actual.yMax, expected.yMax);
}

// A root that fills the canvas, as scene roots do.
std::unique_ptr<Node> MakeRoot()
{
    auto root = std::make_unique<Node>("Screen");
    StretchToParent(*root);
    return root;
}

TEST(RectGeometry, RootFillsTheCanvas)
{
    auto root = MakeRoot();
    ExpectRect(WorldRect(*root), { 0, 0, Screen::defaultSize.x, Screen::defaultSize.y });
}

// The rect lists anchorMin, anchorMax, pivot, position and size. Size is added to the span between
// the anchors: the margin case has 200 - 20 = 180 by 100 - 10 = 90, centred on (110, 70), hence 20
// to 200 and 25 to 115.
struct PlacementCase {
    const char* name;
    RectTransform rect;
    Rect expected;
};

TEST(RectGeometry, AnchorsPivotPositionAndSizePlaceTheRectangle)
{
    // Inside a 200 x 100 parent whose bottom-left corner sits at (10, 20).
    const PlacementCase cases[] = {
        { "centred", { { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 0.5f, 0.5f }, {}, { 40, 20 } },
            { 90, 60, 130, 80 } },
        { "top-left corner, pivot top-left, moved in",
            { { 0, 1 }, { 0, 1 }, { 0, 1 }, { 5, -5 }, { 30, 10 } }, { 15, 105, 45, 115 } },
        { "stretched with a margin", { { 0, 0 }, { 1, 1 }, { 0.5f, 0.5f }, {}, { -20, -10 } },
            { 20, 25, 200, 115 } },
        { "stretched across the top strip", { { 0, 1 }, { 1, 1 }, { 0.5f, 1 }, { 0, 0 }, { 0, 30 } },
            { 10, 90, 210, 120 } },
        { "pivot right, anchored right middle",
            { { 1, 0.5f }, { 1, 0.5f }, { 1, 0.5f }, { -10, 0 }, { 50, 20 } }, { 150, 60, 200, 80 } },
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = MakeRoot();
        Node& parent = root->AddChild("parent");
        PlaceAt(parent, { 0, 0 }, { 10, 20 }, { 200, 100 });
        Node& child = parent.AddChild("child");
        child.rect() = c.rect;
        ExpectRect(WorldRect(child), c.expected);
        // Index 0 is the bottom-left corner and index 2 the opposite one.
        const auto corners = WorldCorners(child);
        EXPECT_EQ(corners[0], (Vec2 { c.expected.xMin, c.expected.yMin }));
        EXPECT_EQ(corners[2], (Vec2 { c.expected.xMax, c.expected.yMax }));
    }
}

TEST(RectGeometry, ScaleShrinksTheSubtreeAboutThePivot)
{
    auto root = MakeRoot();
    Node& parent = root->AddChild("parent");
    PlaceAt(parent, { 0, 0 }, { 100, 100 }, { 100, 100 });
    parent.rect().scale = { 0.5f, 0.5f };
    Node& child = parent.AddChild("child");
    PlaceAt(child, { 1, 1 }, {}, { 40, 20 });
    // The parent spans 100..150 once halved about its bottom-left pivot.
    ExpectRect(WorldRect(parent), { 100, 100, 150, 150 });
    // The child hangs from the parent's scaled top-right corner (150, 150), and its 40 x 20
    // shrinks to 20 x 10.
    ExpectRect(WorldRect(child), { 130, 140, 150, 150 });
    EXPECT_EQ(WorldScale(child), (Vec2 { 0.5f, 0.5f }));
    // Local coordinates start at the child's pivot and are in unscaled units: (130 - 150) / 0.5 =
    // -40.
    EXPECT_EQ(WorldToLocal(child, { 150, 150 }), (Vec2 { 0, 0 }));
    EXPECT_EQ(WorldToLocal(child, { 130, 140 }), (Vec2 { -40, -20 }));
}

TEST(RectGeometry, SizeWithCurrentAnchorsAccountsForTheStretchedSpan)
{
    auto root = MakeRoot();
    Node& strip = root->AddChild("strip");
    // The anchors span the whole width but no height, so the stored width must be the wanted 100
    // less the canvas width, while the stored height is simply 64.
    strip.rect().anchorMin = { 0, 0 };
    strip.rect().anchorMax = { 1, 0 };
    SetSizeWithCurrentAnchors(strip, Axis::Horizontal, 100);
    SetSizeWithCurrentAnchors(strip, Axis::Vertical, 64);
    EXPECT_FLOAT_EQ(RectSize(strip).x, 100);
    EXPECT_FLOAT_EQ(RectSize(strip).y, 64);
    EXPECT_FLOAT_EQ(strip.rect().size.x, 100 - Screen::defaultSize.x);
    EXPECT_FLOAT_EQ(strip.rect().size.y, 64);
}

} // namespace
