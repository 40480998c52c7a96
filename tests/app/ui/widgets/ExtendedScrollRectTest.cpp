/*
 * Tests the paged scroll view: how each movement type turns a swipe or a call into a resting
 * position, and how the content is sized to its children. Each view gets a scene of its own and is
 * set up completely before its first frame, because automatic steps are worked out from the
 * children it finds then. Positions are normalised from 0 to 1. Horizontal views begin at 0, while
 * vertical ones begin at 1, which is the top. A move takes time, so tests run about 0.6 s before
 * they read a final position.
 */
#include "ScrollWidgetsFixture.h"

#include "app/ui/widgets/OnScrollValue.h"
#include "app/ui/widgets/ScrollRectExtensions.h"

#include "engine/ui/GridLayout.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/VerticalLayout.h"

#include <gmock/gmock.h>

using namespace engine;
using quorin::ExtendedScrollRect;
using Movement = quorin::ExtendedScrollRect::MovementType;

namespace {

class ExtendedScrollRectTest : public widgetstest::ScrollWidgetsFixture {
protected:
    void SetUp() override
    {
        root = &LoadScene("Page", [](Node&) {});
    }

    // A 300 x 300 view on a 1200 x 1200 content, with `items` children in
    // the content, loaded in one frame.
    ExtendedScrollRect& MakeView(Movement type, bool horizontal, bool vertical, int items = 0,
        const std::function<void(ExtendedScrollRect&)>& design = {})
    {
        ExtendedScrollRect* made = nullptr;
        // The counter gives each view a scene name of its own, so one test can build several.
        const std::string scene = "Scroller" + std::to_string(++m_views);
        // The builder holds references to local variables of this function. That works because the
        // scene is loaded before the function returns, and it must not be loaded again later.
        Scenes::Register(scene, [&](Node& sceneRoot) {
            made = &AddScroll(
                sceneRoot, "view", { 195, 422 }, { 300, 300 }, { 1200, 1200 }, horizontal, vertical);
            made->movementType = type;
            for (int i = 0; i < items; ++i)
                made->content->AddChild("item" + std::to_string(i));
            // Runs last, when the movement type is set and the items exist, so a design may change
            // both.
            if (design)
                design(*made);
        });
        Scenes::LoadAdditive(scene);
        StepFrames(1);
        return *made;
    }

    void Swipe(ExtendedScrollRect& view, float dx, float dy)
    {
        driver.Drag(view.node(), dx, dy, 0.1);
        // Longer than the glide to a step, so the view is at rest when the caller reads its
        // position.
        Run(0.6);
    }

    Node* root { nullptr };

private:
    int m_views { 0 };
};

TEST_F(ExtendedScrollRectTest, ByStepMovesOneStepPerSwipeUpToTheLastStep)
{
    ExtendedScrollRect& view = MakeView(Movement::ByStep, true, false, 0, [](auto& v) { v.steps = 4; });
    for (int swipe = 1; swipe <= 4; ++swipe) {
        // The 5 units of vertical movement imitate an unsteady finger. The larger horizontal part
        // decides, so each swipe is one step of 1/4.
        Swipe(view, -80, 5);
        EXPECT_EQ(view.currentIDX, swipe);
        EXPECT_NEAR(view.horizontalNormalizedPosition(), swipe / 4.0f, 1e-4);
    }
    Swipe(view, -80, 5);
    EXPECT_EQ(view.currentIDX, 4);
    EXPECT_NEAR(view.horizontalNormalizedPosition(), 1.0f, 1e-4);
    Swipe(view, 80, 5);
    EXPECT_EQ(view.currentIDX, 3) << "a swipe to the right goes back";
    Swipe(view, 0, 80);
    EXPECT_EQ(view.currentIDX, 3) << "a vertical swipe on a horizontal view changes nothing";
}

TEST_F(ExtendedScrollRectTest, CustomStepsOnAVerticalViewCountFromTheTop)
{
    ExtendedScrollRect& view = MakeView(Movement::Custom, false, true, 0, [](auto& v) {
        // Custom steps are measured from the top, whereas the normalised position is 1 at the top.
        // Step 0.3 therefore rests at 1 - 0.3 = 0.7, and the last one at 0.
        v.customSteps = { 0, 0.3f, 1 };
    });
    // The result is the highest index, not the number of entries: three steps give 2.
    EXPECT_EQ(view.MaxSteps(), 2);
    view.GoToStep(1);
    Run(0.25);
    EXPECT_GT(view.verticalNormalizedPosition(), 0.7f) << "still on its way down";
    Run(0.3);
    EXPECT_NEAR(view.verticalNormalizedPosition(), 0.7f, 1e-4);
    // The index is kept as given, but the position comes from the last entry: 1 - 1 = 0.
    view.GoToStep(7);
    Run(0.6);
    EXPECT_EQ(view.currentIDX, 7) << "GoToStep does not clamp";
    EXPECT_NEAR(view.verticalNormalizedPosition(), 0.0f, 1e-4) << "a step past the list stays at its end";
}

TEST_F(ExtendedScrollRectTest, AutomaticStepsComeFromTheItemsBeyondTheVisibleOnes)
{
    // Three items fit into the view, so eight items leave 8 - 3 = 5 steps of 1/5 each.
    ExtendedScrollRect& view = MakeView(Movement::AutomaticStep, true, false, 8);
    EXPECT_EQ(view.steps, 5);
    EXPECT_FLOAT_EQ(view.step, 0.2f);
    // 0.5 / 0.2 is 2.5, which becomes index 2, and the view comes to rest at 2 * 0.2 = 0.4.
    view.GoToValue(0.5f);
    EXPECT_EQ(view.currentIDX, 2);
    Run(0.6);
    EXPECT_NEAR(view.horizontalNormalizedPosition(), 0.4f, 1e-4);

    // Two items are fewer than the three that fit, so the number of steps stops at 0 and does not
    // become negative.
    ExtendedScrollRect& few = MakeView(Movement::AutomaticStep, true, false, 2);
    EXPECT_EQ(few.steps, 0);
    EXPECT_FLOAT_EQ(few.CurrentValue(), 0) << "with nothing to page through, no step divides by zero";
}

TEST_F(ExtendedScrollRectTest, StepBoundsAndValuesByMovementType)
{
    struct Case {
        Movement type;
        int steps;
        float step;
        std::vector<float> custom;
        int index;
        int maxSteps;
        float value;
    };
    // ByStep divides the range by the number of steps, 1/4 = 0.25, and ignores the step size.
    // ByValue multiplies, 2 * 0.3 = 0.6, and rounds 1 / 0.3 up to 4 steps. Custom reads its list,
    // where index 2 holds 0.9. Default keeps its 3 steps as the bound but has the value 0.
    const Case cases[] = {
        { Movement::ByStep, 4, 0.2f, {}, 1, 4, 0.25f },
        { Movement::ByValue, 0, 0.3f, {}, 2, 4, 0.6f },
        { Movement::Custom, 0, 0.2f, { 0, 0.5f, 0.9f }, 2, 2, 0.9f },
        { Movement::Default, 3, 0.2f, {}, 1, 3, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ExtendedScrollRect& view = MakeView(c.type, true, false, 0, [&](auto& v) {
            v.steps = c.steps;
            v.step = c.step;
            v.customSteps = c.custom;
        });
        // Setting the index directly moves nothing, so these checks concern the arithmetic alone.
        view.currentIDX = c.index;
        EXPECT_EQ(view.MaxSteps(), c.maxSteps);
        EXPECT_FLOAT_EQ(view.CurrentValue(), c.value);
        EXPECT_EQ(view.PreviousCurrentIndex(), c.index - 1);
        // Next stops at the upper bound and previous stops at 0, so neither can lead out of the
        // range.
        view.currentIDX = c.maxSteps;
        EXPECT_EQ(view.NextCurrentIndex(), c.maxSteps);
        view.currentIDX = 0;
        EXPECT_EQ(view.PreviousCurrentIndex(), 0);
        // Every case puts its view in the same place, so a finished one is switched off before the
        // next appears.
        view.node().SetActive(false);
    }
}

TEST_F(ExtendedScrollRectTest, AMagneticViewSnapsToTheNearestItemOnceItHasSlowedDown)
{
    // Seven items, three visible: a step of a quarter.
    ExtendedScrollRect& view = MakeView(Movement::Magnetic, true, false, 7);
    ASSERT_FLOAT_EQ(view.step, 0.25f);
    // 0.6 lies 2.4 steps of 0.25 from the start. The nearest item is number 2, at 0.5.
    view.SetHorizontalNormalizedPosition(0.6f);
    StepFrames(1);
    // A drag released where it began, at 0.6.
    PointerEvent begin;
    begin.delta = { -20, 0 };
    // Begin and end are called without a drag in between, so the content stays at 0.6 and any
    // movement afterwards comes from the snap.
    view.OnBeginDrag(begin);
    view.OnEndDrag(begin);
    Run(0.4);
    EXPECT_NEAR(view.horizontalNormalizedPosition(), 0.5f, 1e-4);

    // A fling: no snap while it is fast, a snap onto an item once it slows.
    driver.Drag(view.node(), -200, 0, 0.1);
    StepFrames(2);
    // The view still moves faster than its sensitivity, the limit below which it may snap.
    EXPECT_GT(std::hypot(view.speed.x, view.speed.y), view.sensitivity);
    Run(3);
    const float rest = view.horizontalNormalizedPosition();
    // Items lie at multiples of a quarter, so four times the resting position has to be a whole
    // number. Which item it is depends on the fling, so only a position beyond the starting 0.5 is
    // asked for.
    EXPECT_NEAR(rest * 4, std::round(rest * 4), 1e-3) << rest;
    EXPECT_GT(rest, 0.5f);
}

TEST_F(ExtendedScrollRectTest, AMagneticDragAcrossTheViewIsIgnored)
{
    // Both directions are enabled, so the vertical drag is refused by the magnetic movement and
    // not because that axis is off.
    ExtendedScrollRect& view = MakeView(Movement::Magnetic, true, true, 7);
    driver.Drag(view.node(), 0, 120, 0.2);
    Run(1);
    EXPECT_FLOAT_EQ(view.verticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(view.horizontalNormalizedPosition(), 0);
}

TEST_F(ExtendedScrollRectTest, OnScrollValueFiresOnceEachTimeThePositionEntersItsRange)
{
    ExtendedScrollRect& view = MakeView(Movement::Default, true, false);
    int fired = 0;
    Scenes::Register("Watcher", [&](Node& scene) {
        auto& watching = scene.AddComponent<quorin::OnScrollValue>();
        // The watcher finds its view through this reference, so it can live in a scene of its own.
        watching.scrollRect = view;
        watching.actions.emplace_back();
        watching.actions.back().values = { 0.2f, 0.4f };
        watching.actions.back().action.AddDesignListener([&] { ++fired; });
    });
    Scenes::LoadAdditive("Watcher");
    StepFrames(1);

    // The position enters the range on the way up from 0.1 and again when it returns from 0.5 to
    // 0.3. Moving on to 0.35 stays inside and does not fire, so the total is 2.
    for (float position : { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.3f, 0.35f }) {
        view.SetHorizontalNormalizedPosition(position);
        // Each position needs a frame of its own, or the watcher would see only the last one.
        StepFrames(1);
    }
    EXPECT_EQ(fired, 2);
}

TEST_F(ExtendedScrollRectTest, AdaptContentSizeFitsALineOfChildrenAfterTheLayoutSettles)
{
    ExtendedScrollRect& view = MakeView(Movement::Default, true, false, 0, [](ExtendedScrollRect& v) {
        v.contentSizeOffset = { 20, 0 };
        auto& row = v.content->AddComponent<HorizontalLayout>();
        row.spacing = 10;
        for (int i = 0; i < 3; ++i)
            PlaceAt(v.content->AddChild("card" + std::to_string(i)), { 0.5f, 0.5f }, {}, { 100, 150 });
        // An inactive child takes no room in the line, so it must not be counted.
        v.content->AddChild("hidden").SetActive(false);
    });
    view.AdaptContentSize();
    // The call only schedules the resize. After 0.2 s the old width still stands, and by 0.3 s it
    // is 350: three cards of 100, each with a spacing of 10, the last one included, plus the
    // offset of 20.
    Run(0.2);
    EXPECT_FLOAT_EQ(RectSize(view.content.get()).x, 1200) << "it waits for the layout first";
    Run(0.1);
    EXPECT_FLOAT_EQ(RectSize(view.content.get()).x, 3 * (100 + 10) + 20);
}

TEST_F(ExtendedScrollRectTest, AdaptContentSizeCountsTheRowsOfAGrid)
{
    ExtendedScrollRect& view = MakeView(Movement::Default, false, true, 0, [](ExtendedScrollRect& v) {
        v.scrollDirection = quorin::MultipleScroll::ScrollDirection::Vertical;
        v.content->rect().size = { 300, 10 };
        auto& grid = v.content->AddComponent<GridLayout>();
        grid.constraint = GridLayout::Constraint::FixedColumnCount;
        grid.constraintCount = 2;
        grid.cellSize = { 140, 200 };
        grid.spacing = { 8, 8 };
        grid.padding = { 4, 4, 16, 24 };
        // Five cells in two columns need three rows, the last one half full. The height is 16 + 3
        // * 208 + 24 + 40 = 704, with a spacing counted after each row and the two vertical
        // paddings added.
        for (int i = 0; i < 5; ++i)
            v.content->AddChild("cell" + std::to_string(i));
    });
    // Unlike the method on the view, this function resizes at once, so no time has to pass before
    // the check.
    quorin::ScrollRectExtensions::AdaptContentSize(view, { 0, 40 });
    EXPECT_FLOAT_EQ(RectSize(view.content.get()).y, 16 + (200 + 8) * 3 + 24 + 40);
    EXPECT_FLOAT_EQ(RectSize(view.content.get()).x, 300) << "only the scroll direction changes";

    view.content->AddComponent<VerticalLayout>();
    view.content->GetComponent<GridLayout>()->Destroy();
    // Gives the removal of the grid a frame to take effect, so that the vertical layout is the one
    // measured.
    StepFrames(1);
    // Children that are switched off count as none at all. The height then falls to 0 and even the
    // requested offset of 40 is left out.
    for (Node* cell : view.content->children())
        cell->SetActive(false);
    quorin::ScrollRectExtensions::AdaptContentSize(view, { 0, 40 });
    EXPECT_FLOAT_EQ(RectSize(view.content.get()).y, 0) << "no children: no offset either";
}

} // namespace
