/*
 * Drives a scroll view through its setters, finger drags and a linked scrollbar, then compares the
 * world rectangles of content and viewport after stepping frames by hand. Positions are normalised
 * with 1 as the top and 0 as the bottom vertically, and 0 as the left edge horizontally. World y
 * grows upwards, so scrolling towards the end raises the content. Frames must be stepped for
 * inertia, spring-back, scrollbar updates and change events to show.
 */
#include "UiFixture.h"

#include "engine/ui/ScrollView.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace engine;
using namespace enginetest;

namespace {

// A 300 x 400 viewport at the screen's centre with a 600 x 1000 content
// whose top-left corner starts at the viewport's.
class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override
    {
        Node& root = LoadScene("Page", [](Node&) {});
        Node& viewportNode = AddPanel(root, "scroll", { 195, 422 }, { 300, 400 });
        Node& contentNode = viewportNode.AddChild("content");
        PlaceAt(contentNode, { 0, 1 }, {}, { 600, 1000 });
        view = &viewportNode.AddComponent<ScrollView>();
        view->content = contentNode;
        // Attached before the first frame, so the change raised by that frame is counted too. The
        // last test relies on this when it expects a count of 1.
        view->onValueChanged.Add([this](Vec2) { ++changes; });
        content = &contentNode;
        StepFrames(1);
    }

    Rect ContentRect() const { return WorldRect(*content); }
    Rect ViewRect() const { return WorldRect(view->node()); }

    ScrollView* view { nullptr };
    Node* content { nullptr };
    int changes { 0 };
};

TEST_F(ScrollViewTest, NormalisedPositionsStartAtTheTopLeftAndSetTheContent)
{
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0);

    // Right end and bottom: the content's lower right corner must now meet the viewport's.
    view->SetNormalizedPosition({ 1, 0 });
    EXPECT_FLOAT_EQ(ContentRect().yMin, ViewRect().yMin);
    EXPECT_FLOAT_EQ(ContentRect().xMax, ViewRect().xMax);

    view->SetNormalizedPosition({ 0.5f, 0.25f });
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.5f, 1e-5);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.25f, 1e-5);
    // 600 hidden vertically: a quarter from the bottom is 150 above it.
    EXPECT_NEAR(ViewRect().yMin - ContentRect().yMin, 150, 1e-3);
}

TEST_F(ScrollViewTest, ContentThatFitsIsAlwaysAtItsStart)
{
    // Smaller than the 300 x 400 viewport both ways, so nothing is hidden and there is no range to
    // divide by. The position has to read as top left, and setting another one must not move the
    // content.
    content->rect().size = { 100, 100 };
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0);
    view->SetNormalizedPosition({ 1, 0 });
    EXPECT_EQ(ContentRect().yMax, ViewRect().yMax);
}

TEST_F(ScrollViewTest, ADragMovesTheContentWithTheFingerAndInertiaCarriesItOn)
{
    view->horizontal = false;
    // 200 units in 0.2 s is about 1000 units a second, so the check for more than 500 below leaves
    // ample room. The sideways 40 must have no effect.
    driver.Drag(view->node(), -40, 200, 0.2);
    const float afterDrag = ViewRect().yMax - ContentRect().yMax;
    EXPECT_NEAR(afterDrag, -200, 1) << "the content followed the finger up";
    EXPECT_FLOAT_EQ(ContentRect().xMin, ViewRect().xMin) << "horizontal scrolling is off";
    EXPECT_GT(view->velocity().y, 500);

    StepFrames(6);
    // The difference is negative once the content's top is above the viewport's, so moving further
    // on makes it smaller.
    const float coasted = ViewRect().yMax - ContentRect().yMax;
    EXPECT_LT(coasted, afterDrag - 50) << "it kept moving after the release";
    const float speed = view->velocity().y;
    StepFrames(60);
    EXPECT_LT(view->velocity().y, speed) << "and slowed down";
    // Ten seconds at 60 frames a second, enough for the velocity to become exactly zero. By then
    // the content has covered the 400 units left of the 600 hidden ones and rests on its bottom
    // edge.
    StepFrames(600);
    EXPECT_EQ(view->velocity(), (Vec2 {}));
    EXPECT_NEAR(ContentRect().yMin, ViewRect().yMin, 1e-2) << "elastic movement ends inside the bounds";
}

TEST_F(ScrollViewTest, PullingPastTheStartResistsAndSpringsBack)
{
    view->horizontal = false;
    driver.Drag(view->node(), 0, -200, 0.3);
    // Negative because the content's top was pulled below the viewport's. With a pull of 200 the
    // limits allow between 10 and 120 units of give.
    const float overshoot = ContentRect().yMax - ViewRect().yMax;
    EXPECT_LT(overshoot, -10);
    EXPECT_GT(overshoot, -200 * 0.6f) << "the rubber band gives less than the finger moved";
    StepFrames(60);
    EXPECT_NEAR(ContentRect().yMax, ViewRect().yMax, 0.5f);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(ScrollViewTest, ClampedMovementNeverLeavesTheBounds)
{
    view->horizontal = false;
    view->movementType = ScrollView::MovementType::Clamped;
    driver.Drag(view->node(), 0, -200, 0.2);
    EXPECT_FLOAT_EQ(ContentRect().yMax, ViewRect().yMax);
    // 500 of the 600 hidden units pass under the finger at about 5000 units a second, which leaves
    // 100 for inertia to cross. Each frame is checked, since a brief overshoot would not show in
    // the final position.
    driver.Drag(view->node(), 0, 500, 0.1);
    for (int i = 0; i < 120; ++i) {
        StepFrames(1);
        ASSERT_LE(ContentRect().yMin, ViewRect().yMin + 1e-3) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollViewTest, AScrollbarShowsThePositionAndMovesTheContent)
{
    view->horizontal = false;
    Node& bar = AddPanel(engine.scenes().GetLoaded("Page")->root(0), "bar", { 380, 422 }, { 10, 400 });
    auto& scrollbar = bar.AddComponent<Scrollbar>();
    Node& handle = bar.AddChild("handle");
    scrollbar.handle = handle;
    view->verticalScrollbar = scrollbar;
    StepFrames(1);
    // The content is moved from code and the bar picks up the new value and size in the next
    // frame.
    view->SetVerticalNormalizedPosition(0.25f);
    StepFrames(1);
    EXPECT_NEAR(scrollbar.value(), 0.25f, 1e-4);
    EXPECT_NEAR(scrollbar.size(), 0.4f, 1e-4) << "400 of 1000 units show";
    // The handle spans 40 % of the bar, starting a quarter of the free 60 % up.
    EXPECT_NEAR(WorldRect(handle).yMin, WorldRect(bar).yMin + 0.25f * 0.6f * 400, 1e-2);

    // Dragging the bar's handle to its top brings the content's top in.
    router.PointerDown({ 380, 400 });
    // The bar runs from y 222 to 622 and its handle from 282 to 442, so the press at 400 lands on
    // the handle. Moving up by 300 is more than the 180 free units above it, so the value stops at
    // 1.
    router.PointerMove({ 380, 700 });
    router.PointerUp({ 380, 700 });
    StepFrames(1);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1, 1e-4);
}

TEST_F(ScrollViewTest, ValueChangedFiresForFramesThatMovedOnly)
{
    StepFrames(3);
    EXPECT_EQ(changes, 1) << "only the first frame, which saw the content first";
    view->SetVerticalNormalizedPosition(0.5f);
    // Three frames follow one move, yet the count rises by one: frames without movement stay
    // silent.
    StepFrames(3);
    EXPECT_EQ(changes, 2);
}

} // namespace
