/*
 * Builds small node trees under a 300 by 400 panel, rebuilds the layout from the root and compares
 * the resulting rectangles with numbers worked out from padding, spacing and preferred sizes.
 * Positions are compared as offsets from the panel's top-left corner, so the expected values read
 * downwards like the layouts themselves. The last test runs no layout: it installs a counting
 * measurer, shared by every Text, to see when a label is measured again, and puts the earlier
 * measurer back at the end.
 */
#include "engine/Node.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/OverlayLayout.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/VerticalLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace engine;

namespace {

class LayoutTest : public ::testing::Test {
protected:
    // The panel hangs from the top-left corner of the root. Its 300 by 400 is the room most
    // expected values are worked from, so changing it means working them out again.
    LayoutTest()
    {
        StretchToParent(*root);
        PlaceAt(panel, { 0, 1 }, { 0, 0 }, { 300, 400 });
    }

    // The box starts centred in the panel, so one that a layout leaves alone is easy to tell from
    // one it has placed. The size given is what a layout works with unless a LayoutElement or the
    // layout itself sets another.
    Node& AddBox(const std::string& name, Vec2 size)
    {
        Node& box = panel.AddChild(name);
        PlaceAt(box, { 0.5f, 0.5f }, {}, size);
        return box;
    }

    // Top-left corner relative to the panel's top-left corner, y down.
    Vec2 TopLeftInPanel(const Node& node) const
    {
        const Rect panelRect = WorldRect(panel);
        const Rect rect = WorldRect(node);
        // World y grows upwards, so the distance down from the top is the panel's yMax less the
        // node's.
        return { rect.xMin - panelRect.xMin, panelRect.yMax - rect.yMax };
    }

    // Must stay declared before panel, which is a reference to a child that this node owns.
    std::unique_ptr<Node> root { std::make_unique<Node>("Screen") };
    Node& panel { root->AddChild("panel") };
};

TEST_F(LayoutTest, VerticalLayoutStacksChildrenFromTheTopWithPaddingAndSpacing)
{
    auto& layout = panel.AddComponent<VerticalLayout>();
    // The first two values are the padding at the sides, the last two above and below.
    layout.padding = { 16, 16, 8, 8 };
    layout.spacing = 8;
    Node& a = AddBox("a", { 100, 40 });
    // Tall enough to push b out of the panel if an inactive child were counted.
    Node& hidden = AddBox("hidden", { 100, 500 });
    hidden.SetActive(false);
    Node& ignored = AddBox("ignored", { 10, 10 });
    ignored.AddComponent<LayoutElement>().ignoreLayout = true;
    Node& b = AddBox("b", { 50, 20 });

    LayoutRebuilder::Rebuild(*root);

    EXPECT_EQ(TopLeftInPanel(a), (Vec2 { 16, 8 }));
    // 8 of padding, 40 for a and 8 of spacing make 56. The two skipped boxes take neither room nor
    // a gap of their own.
    EXPECT_EQ(TopLeftInPanel(b), (Vec2 { 16, 56 }));
    EXPECT_EQ(RectSize(b), (Vec2 { 50, 20 }));
    // Left where it was: centred in the panel.
    EXPECT_EQ(TopLeftInPanel(ignored), (Vec2 { 145, 195 }));
    // The widest counted child plus the side padding, by the two counted heights with one gap and
    // the padding above and below.
    EXPECT_EQ(layout.PreferredSize(), (Vec2 { 100 + 32, 40 + 8 + 20 + 16 }));
}

TEST_F(LayoutTest, HorizontalLayoutWithControlAndExpandSharesTheWidthAndFillsTheHeight)
{
    auto& layout = panel.AddComponent<HorizontalLayout>();
    layout.spacing = 10;
    // With control on, the 1 by 1 boxes are resized; without it they would only be moved.
    layout.childControlWidth = layout.childControlHeight = true;
    layout.childForceExpandWidth = layout.childForceExpandHeight = true;
    Node& a = AddBox("a", { 1, 1 });
    a.AddComponent<LayoutElement>().preferredWidth = 50;
    Node& b = AddBox("b", { 1, 1 });
    b.AddComponent<LayoutElement>().preferredWidth = 150;

    LayoutRebuilder::Rebuild(*root);

    // 300 - 10 spacing - 200 preferred leaves 90, 45 each.
    EXPECT_EQ(RectSize(a), (Vec2 { 95, 400 }));
    EXPECT_EQ(RectSize(b), (Vec2 { 195, 400 }));
    // After a's 95 and the 10 of spacing.
    EXPECT_EQ(TopLeftInPanel(b), (Vec2 { 105, 0 }));
}

TEST_F(LayoutTest, AlignmentCentresTheBlockOfChildren)
{
    auto& layout = panel.AddComponent<VerticalLayout>();
    layout.childAlignment = TextAlignment::MiddleCenter;
    Node& a = AddBox("a", { 100, 100 });
    Node& b = AddBox("b", { 200, 100 });
    LayoutRebuilder::Rebuild(*root);
    // The block is 200 high in 400, so it starts at 100. Across, each child is centred by itself:
    // (300 - 100) / 2 is 100 for a, and (300 - 200) / 2 is 50 for b.
    EXPECT_EQ(TopLeftInPanel(a), (Vec2 { 100, 100 }));
    EXPECT_EQ(TopLeftInPanel(b), (Vec2 { 50, 200 }));
}

TEST_F(LayoutTest, GridPlacesCellsRowByRowAndReportsItsSize)
{
    auto& grid = panel.AddComponent<GridLayout>();
    grid.cellSize = { 100, 50 };
    grid.spacing = { 10, 5 };
    grid.padding = { 4, 4, 2, 2 };
    grid.constraint = GridLayout::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    std::vector<Node*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&AddBox("cell" + std::to_string(i), { 1, 1 }));

    LayoutRebuilder::Rebuild(*root);

    EXPECT_EQ(TopLeftInPanel(*cells[0]), (Vec2 { 4, 2 }));
    // 4 of padding, a cell of 100 and a gap of 10.
    EXPECT_EQ(TopLeftInPanel(*cells[1]), (Vec2 { 114, 2 }));
    // The fifth cell opens the third row: 2 + 2 * (50 + 5) is 112.
    EXPECT_EQ(TopLeftInPanel(*cells[4]), (Vec2 { 4, 112 }));
    EXPECT_EQ(RectSize(*cells[3]), (Vec2 { 100, 50 }));
    // Two columns with one gap are 210 wide, and three rows with two gaps are 160 high. The
    // half-empty last row counts in full.
    EXPECT_EQ(grid.PreferredSize(), (Vec2 { 4 + 210 + 4, 2 + 160 + 2 }));

    grid.constraint = GridLayout::Constraint::Flexible;
    // 300 wide fits two 100-unit cells with 10 between, not three.
    EXPECT_EQ(grid.ColumnsFor(5), 2);
}

TEST_F(LayoutTest, FitterSizesAContentColumnWhoseRowsFitTheirOwnText)
{
    // A scroll content: stretched across, as tall as its rows.
    panel.rect().anchorMin = { 0, 1 };
    panel.rect().anchorMax = { 1, 1 };
    // With the side anchors apart, the width is an addition to the parent's, so 0 means exactly as
    // wide. The height of 10 is only a start that the fitter replaces.
    panel.rect().size = { 0, 10 };
    auto& column = panel.AddComponent<VerticalLayout>();
    column.spacing = 8;
    // Only the width is controlled. Each row's height comes from its own fitter, which needs the
    // width first, and the panel's height in turn needs the heights of the rows.
    column.childControlWidth = column.childForceExpandWidth = true;
    panel.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<Node*> rows;
    for (int i = 0; i < 3; ++i) {
        Node& row = AddBox("row" + std::to_string(i), { 10, 10 });
        auto& label = row.AddComponent<Text>();
        label.text = "a label that is long enough to wrap over a few lines at this width";
        label.fontSize = 15;
        row.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        rows.push_back(&row);
    }

    LayoutRebuilder::Rebuild(*root);

    const float rowHeight = RectSize(*rows[0]).y;
    // A wrap width of 0 measures the text unwrapped, which gives the height of a single line.
    const float oneLine = rows[0]->GetComponent<Text>()->PreferredSize(0).y;
    EXPECT_GT(rowHeight, oneLine * 1.5f) << "rows wrap at the column's width";
    EXPECT_FLOAT_EQ(RectSize(*rows[2]).x, RectSize(panel).x);
    // Three rows and the two gaps of 8 between them.
    EXPECT_FLOAT_EQ(RectSize(panel).y, 3 * rowHeight + 16);
    EXPECT_FLOAT_EQ(TopLeftInPanel(*rows[2]).y, 2 * (rowHeight + 8));
}

TEST_F(LayoutTest, FlexibleChildrenShareTheRoomTheOthersLeaveByWeightAndFillAcross)
{
    auto& layout = panel.AddComponent<VerticalLayout>();
    layout.childControlWidth = layout.childControlHeight = true;
    layout.padding = { 10, 10, 0, 0 };
    Node& fixed = AddBox("fixed", { 50, 100 });
    Node& one = AddBox("one", { 40, 250 }); // its own height does not count
    auto& oneElement = one.AddComponent<LayoutElement>();
    // Weight 1 against the 3 further down, so this box gets a quarter of the room left over. The
    // flexible width makes it fill across as well.
    oneElement.flexibleHeight = 1;
    oneElement.flexibleWidth = 1;
    Node& three = AddBox("three", { 40, 10 });
    three.AddComponent<LayoutElement>().flexibleHeight = 3;
    Node& right = AddBox("right", { 30, 20 });
    right.AddComponent<LayoutElement>().alignSelf = TextAlignment::UpperRight;
    Node& tooWide = AddBox("tooWide", { 900, 20 });

    LayoutRebuilder::Rebuild(*root);

    // 400 - 100 - 20 - 20 leaves 260: 65 and 195.
    EXPECT_EQ(RectSize(one), (Vec2 { 280, 65 }));
    // Without a flexible width the box keeps its own 40 across, even though the layout controls
    // widths.
    EXPECT_EQ(RectSize(three), (Vec2 { 40, 195 }));
    EXPECT_EQ(TopLeftInPanel(three), (Vec2 { 10, 165 }));
    // Across, the right edge is at 300 - 10 and the box is 30 wide, which gives 260. Down, 100 +
    // 65 + 195 is 360.
    EXPECT_EQ(TopLeftInPanel(right), (Vec2 { 260, 360 }));
    EXPECT_EQ(RectSize(tooWide), (Vec2 { 280, 20 })) << "never wider than the room across";
    EXPECT_EQ(RectSize(fixed), (Vec2 { 50, 100 }));
}

TEST_F(LayoutTest, OverlayPutsEachChildAtItsAlignmentAndIsAsLargeAsTheLargest)
{
    auto& overlay = panel.AddComponent<OverlayLayout>();
    overlay.padding = { 8, 8, 8, 8 };
    overlay.childAlignment = TextAlignment::MiddleCenter;
    Node& centred = AddBox("centred", { 100, 50 });
    Node& corner = AddBox("corner", { 20, 20 });
    corner.AddComponent<LayoutElement>().alignSelf = TextAlignment::LowerRight;
    Node& filling = AddBox("filling", { 1, 1 });
    auto& fills = filling.AddComponent<LayoutElement>();
    fills.flexibleWidth = fills.flexibleHeight = 1;
    fills.preferredWidth = 150;

    LayoutRebuilder::Rebuild(*root);

    // Centred in the 284 by 384 inside the padding: 8 + (284 - 100) / 2 is 100 and 8 + (384 - 50)
    // / 2 is 175.
    EXPECT_EQ(TopLeftInPanel(centred), (Vec2 { 100, 175 }));
    EXPECT_EQ(TopLeftInPanel(corner), (Vec2 { 300 - 8 - 20, 400 - 8 - 20 }));
    EXPECT_EQ(RectSize(filling), (Vec2 { 284, 384 }));
    // The filling box answers 150 across through its preferred width. It has no preferred height,
    // so the 384 it was given by the rebuild counts.
    EXPECT_EQ(overlay.PreferredSize(), (Vec2 { 150 + 16, 384 + 16 }));
}

} // namespace

namespace {

// Says how often it was asked, and answers a size made of what it was asked
// with, so that a stale answer shows.
class CountingMeasurer final : public TextMeasurer {
public:
    explicit CountingMeasurer(float scale)
        : m_scale(scale)
    {
    }
    // "Abrigo" at size 10 is 6 * 10 = 60 wide, or 120 in bold. The height is the wrap width plus
    // the line spacing, so 0 and 1 give 1, and 120 and 1 give 121.
    Vec2 Measure(const std::vector<TextRun>& runs, float wrapWidth, float lineSpacing) const override
    {
        ++calls;
        float length = 0;
        for (const TextRun& run : runs)
            length += static_cast<float>(run.text.size() * static_cast<std::size_t>(run.style.size))
                * (run.style.bold ? 2.0f : 1.0f);
        return { m_scale * length, m_scale * (wrapWidth + lineSpacing) };
    }
    // Mutable because Measure is const.
    mutable int calls { 0 };

private:
    float m_scale;
};

TEST(TextSize, ALabelIsMeasuredAgainOnlyWhenWhatItsSizeDependsOnChanges)
{
    // Kept to be put back at the end, since the installed measurer outlives this test. The checks
    // between are EXPECTs, so a failed one does not skip that step.
    const std::shared_ptr<const TextMeasurer> before = TextMeasurer::Installed();
    auto measurer = std::make_shared<CountingMeasurer>(1.0f);
    TextMeasurer::Install(measurer);
    Node node("label");
    Text& label = node.AddComponent<Text>();
    label.text = "Abrigo";
    label.fontSize = 10;

    // What layout asks every frame: unwrapped, and at the width it has.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(label.PreferredSize(0), (Vec2 { 60, 1 }));
        EXPECT_EQ(label.PreferredSize(120), (Vec2 { 60, 121 }));
    }
    // Six questions but two measurements: the answers for both widths are kept side by side,
    // although the questions alternate between them.
    EXPECT_EQ(measurer->calls, 2);

    struct Change {
        const char* what;
        std::function<void()> apply;
        Vec2 unwrapped;
    };
    // Each change builds on those before it, so their order matters. Twelve letters at size 10
    // make 120, size 20 makes 240 and the bold font 480. Read as markup, six bold letters make 240
    // again; taken literally, the tags count too, and 13 characters make 260.
    const std::vector<Change> changes {
        { "text", [&] { label.text = "Abrigo largo"; }, { 120, 1 } },
        { "size", [&] { label.fontSize = 20; }, { 240, 1 } },
        { "bold by its font", [&] { label.font = Text::boldFont; }, { 480, 1 } },
        { "markup read", [&] { label.text = "<b>Abrigo</b>", label.font = Text::regularFont; }, { 240, 1 } },
        { "markup as text", [&] { label.richText = false; }, { 260, 1 } },
        { "line spacing", [&] { label.lineSpacing = 2; }, { 260, 2 } },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const int calls = measurer->calls;
        change.apply();
        EXPECT_EQ(label.PreferredSize(0), change.unwrapped);
        // Exactly one more: none would mean a stale answer, and more would mean measuring for
        // nothing.
        EXPECT_EQ(measurer->calls, calls + 1);
    }
    // Another width is measured; without wrapping every width is the
    // unwrapped size, measured already.
    EXPECT_EQ(label.PreferredSize(80).y, 82);
    label.wrap = false;
    const int calls = measurer->calls;
    EXPECT_EQ(label.PreferredSize(80).y, 2);
    EXPECT_EQ(label.PreferredSize(300).y, 2);
    EXPECT_EQ(measurer->calls, calls);

    // Another measurer (the renderer's fonts) measures everything again.
    auto fonts = std::make_shared<CountingMeasurer>(2.0f);
    TextMeasurer::Install(fonts);
    // Twice the 260 by 2 of the last answer, so it cannot have come from the earlier measurer.
    EXPECT_EQ(label.PreferredSize(0), (Vec2 { 520, 4 }));
    EXPECT_EQ(fonts->calls, 1);
    TextMeasurer::Install(before);
}

} // namespace
