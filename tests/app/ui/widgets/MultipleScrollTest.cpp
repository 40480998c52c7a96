/*
 * Checks how a scroll view nested in another decides which of the two a drag moves. Two fixtures
 * build opposite nestings, a vertical list in a horizontal carousel and a horizontal row in a
 * vertical page. The tests drag the inner view and then read both views' normalized positions, so
 * a drag along the outer axis has to be handed up by the inner view. The last test checks the
 * direction choice alone, without a scene.
 */
#include "ScrollWidgetsFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using quorin::ExtendedScrollRect;
using quorin::MultipleScroll;

namespace {

// A horizontal carousel of three pages; the first page is a vertical list.
class NestedScrollTest : public widgetstest::ScrollWidgetsFixture {
protected:
    void SetUp() override
    {
        Node& root = LoadScene("Page", [](Node&) {});
        // The carousel has 1170 - 390 = 780 units of sideways travel, and the list below has 1000
        // - 400 = 600 units of vertical travel.
        carousel = &AddScroll(root, "carousel", { 195, 422 }, { 390, 400 }, { 1170, 400 }, true, false);
        list = &AddScroll(
            carousel->content.get(), "list", { 195, 200 }, { 390, 400 }, { 390, 1000 }, false, true);
        StepFrames(1);
    }

    ExtendedScrollRect* carousel { nullptr };
    ExtendedScrollRect* list { nullptr };
};

TEST_F(NestedScrollTest, ADragAcrossTheListMovesTheCarouselAndLeavesTheListStill)
{
    // Mostly sideways, so the list hands it on. 150 of 780 units is about 0.19 of the travel, well
    // past the 0.1 expected below.
    driver.Drag(list->node(), -150, 10, 0.25);
    Run(1);
    EXPECT_GT(carousel->horizontalNormalizedPosition(), 0.1f);
    // A vertical position of 1 is the top, where the list starts.
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1);
    EXPECT_FALSE(list->routeToParent);
    EXPECT_FALSE(list->parentIsMoving) << "both hold for one drag only";
}

TEST_F(NestedScrollTest, ADragAlongTheListMovesItAndNotTheCarousel)
{
    driver.Drag(list->node(), 10, 200, 0.25);
    Run(1);
    // Scrolling down lowers the value: 200 of 600 units takes it from 1 to about 0.67.
    EXPECT_LT(list->verticalNormalizedPosition(), 0.9f);
    EXPECT_FLOAT_EQ(carousel->horizontalNormalizedPosition(), 0);
    EXPECT_EQ(list->swipeDirection, MultipleScroll::SwipeDirection::Up);
}

TEST_F(NestedScrollTest, AnEnclosingViewThatRefusesHandedDragsNeverGetsThem)
{
    carousel->acceptManualInput = false;
    driver.Drag(list->node(), -150, 10, 0.25);
    Run(1);
    // The refused drag is dropped, not given back to the list, so neither view moves.
    EXPECT_FLOAT_EQ(carousel->horizontalNormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1);
}

TEST_F(NestedScrollTest, AViewThatIsNotInteractableIgnoresDragsAndStopsCoasting)
{
    driver.Drag(list->node(), 0, 300, 0.1);
    list->interactable = false;
    // Read after the view is switched off but before a frame runs, so coasting left over from the
    // fling would show as a difference.
    const float released = list->verticalNormalizedPosition();
    Run(1);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), released) << "no after-update step: no inertia";
    driver.Drag(list->node(), 0, 300, 0.1);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), released);
}

// A vertical page holding a horizontal carousel.
class PageWithCarouselTest : public widgetstest::ScrollWidgetsFixture {
protected:
    void SetUp() override
    {
        Node& root = LoadScene("Page", [](Node&) {});
        page = &AddScroll(root, "page", { 195, 422 }, { 390, 600 }, { 390, 2000 }, false, true);
        carousel
            = &AddScroll(page->content.get(), "row", { 195, 1850 }, { 390, 200 }, { 2000, 200 }, true, false);
        StepFrames(1);
    }

    ExtendedScrollRect* page { nullptr };
    ExtendedScrollRect* carousel { nullptr };
};

TEST_F(PageWithCarouselTest, ADragAlongThePageStopsTheCarouselsInertia)
{
    driver.Drag(carousel->node(), -300, 0, 0.1);
    Run(0.05);
    ASSERT_LT(carousel->velocity().x, -100) << "the carousel coasts after a fling";
    // The second drag starts on the still coasting carousel but runs along the page's axis.
    // Handing it over must also zero the carousel's own velocity, or the row would slide on while
    // the page scrolls.
    driver.Drag(carousel->node(), 0, 200, 0.25);
    EXPECT_EQ(carousel->velocity(), (Vec2 {}));
    const float stopped = carousel->horizontalNormalizedPosition();
    Run(0.5);
    EXPECT_FLOAT_EQ(carousel->horizontalNormalizedPosition(), stopped);
    EXPECT_LT(page->verticalNormalizedPosition(), 1);
}

TEST(MultipleScroll, SwipeDirectionFollowsTheLargerMovement)
{
    using S = MultipleScroll::SwipeDirection;
    // The vertical axis wins ties, and a vertical movement of zero counts as Up. So (20, -20)
    // gives Down and (0, 0) gives Up.
    const std::pair<Vec2, S> cases[] = {
        { { 30, 10 }, S::Right },
        { { -30, 10 }, S::Left },
        { { 0, 0 }, S::Up },
        { { 10, -30 }, S::Down },
        { { 10, 30 }, S::Up },
        { { 20, 20 }, S::Up },
        { { 20, -20 }, S::Down },
    };
    for (const auto& [delta, expected] : cases)
        EXPECT_EQ(MultipleScroll::SwipeDirectionOf(delta), expected) << delta.x << ", " << delta.y;
}

} // namespace
