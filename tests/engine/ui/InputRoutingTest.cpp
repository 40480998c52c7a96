/*
 * Checks which node receives a pointer press, click or drag, and when the router withholds one.
 * SetUp puts a button with a stretched label on the screen and counts its clicks; the tests then
 * add overlays, masks, groups or logging components around it. Some gestures go through the
 * driver, which finds the target node, while others call the router with raw coordinates to
 * control each step. The back key and taps on unreachable nodes are covered as well.
 */
#include "UiFixture.h"

#include "engine/input/PointerHandlers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace enginetest;
using ::testing::ElementsAre;

namespace {

// Writes down every pointer event it gets, with the event's delta.
struct GestureLog : Component,
                    PointerDownHandler,
                    PointerUpHandler,
                    PointerClickHandler,
                    InitializePotentialDragHandler,
                    BeginDragHandler,
                    DragHandler,
                    EndDragHandler {
    std::vector<std::string> events;
    // Sums the deltas of the drag events alone. Clearing the events list does not reset it, so a
    // test that reuses the log has to allow for earlier drags.
    Vec2 dragged {};
    Vec2 beginDelta {};

    void OnPointerDown(const PointerEvent&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEvent&) override { events.push_back("up"); }
    void OnPointerClick(const PointerEvent&) override { events.push_back("click"); }
    void OnInitializePotentialDrag(const PointerEvent&) override { events.push_back("potential"); }
    void OnBeginDrag(const PointerEvent& e) override
    {
        events.push_back("begin");
        beginDelta = e.delta;
    }
    void OnDrag(const PointerEvent& e) override
    {
        // A run of drag events becomes one entry, so the expected lists don't depend on how many
        // moves a gesture is split into. back() needs a list that isn't empty, which the entry
        // from OnBeginDrag provides.
        if (events.back() != "drag")
            events.push_back("drag");
        dragged += e.delta;
    }
    void OnEndDrag(const PointerEvent&) override { events.push_back("end"); }
};

class InputRoutingTest : public UiFixture {
protected:
    void SetUp() override
    {
        Node& root = LoadScene("Screen", [](Node&) {});
        // Positions are centres measured from the parent's bottom-left corner, so the button
        // covers x 95 to 295 and y 376 to 424.
        Node& buttonNode = AddPanel(root, "button", { 195, 400 }, { 200, 48 });
        button = &buttonNode.AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
        Node& label = buttonNode.AddChild("label");
        StretchToParent(label);
        label.AddComponent<Text>().text = "Listen";
        screen = &root;
    }

    Node& AddOverlay(const std::string& name)
    {
        // Centred at (195, 422) with size 390 x 844, the overlay spans 0 to 390 and 0 to 844. It
        // is added after the button, as a later sibling, and so lies on top of it.
        Node& overlay = AddPanel(*screen, name, { 195, 422 }, { 390, 844 });
        return overlay;
    }

    Node* screen { nullptr };
    Button* button { nullptr };
    int clicks { 0 };
};

TEST_F(InputRoutingTest, TapOnAChildReachesTheButtonAboveIt)
{
    // The label has no click handler of its own, so the click has to travel up to the button. The
    // driver accepts a path or a node, and both are tried.
    driver.Tap("Screen/button/label");
    EXPECT_EQ(clicks, 1);
    driver.Tap(*button->node().Find("label"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputRoutingTest, AFaderThatBlocksInputStopsATapUntilItLetsThePointerThrough)
{
    Node& overlay = AddOverlay("fader");
    auto& fader = overlay.AddComponent<CanvasGroup>();
    fader.alpha = 0;

    driver.Tap("Screen/button");
    EXPECT_EQ(clicks, 0) << "an invisible fader still takes the pointer while it blocks";

    fader.blocksRaycasts = false;
    driver.Tap("Screen/button");
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputRoutingTest, AGroupThatIsNotInteractableSilencesItsControls)
{
    // The group sits on the root, above the button, so its flag reaches down the tree. Either flag
    // alone is enough to stop the click; the last tap works because both are true again.
    auto& group = screen->AddComponent<CanvasGroup>();
    group.interactable = false;
    driver.Tap("Screen/button");
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    button->interactable = false;
    driver.Tap("Screen/button");
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    driver.Tap("Screen/button");
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputRoutingTest, AHigherSortingOrderIsOnTopWhateverTheLoadOrder)
{
    // Loaded first, drawn last.
    screen->AddComponent<Canvas>().sortingOrder = 1;
    // The popup is loaded second and its cover lies over the button, so load order alone would
    // give the cover the tap.
    Node& popupRoot = LoadScene("Popup", [](Node&) {});
    Node& cover = AddPanel(popupRoot, "cover", { 195, 422 }, { 390, 844 });
    int coverClicks = 0;
    cover.AddComponent<Button>().onClick.Add([&] { ++coverClicks; });

    driver.Tap("Screen/button");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(coverClicks, 0);

    // Dropping the screen from 1 to -1 puts it below the popup, whose order is not set here, and
    // the same tap now reaches the cover.
    screen->GetComponent<Canvas>()->sortingOrder = -1;
    driver.Tap("Screen/button");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(coverClicks, 1);
}

TEST_F(InputRoutingTest, AMaskClipsWhereItsChildrenCanBeTouched)
{
    Node& viewport = AddPanel(*screen, "viewport", { 195, 200 }, { 100, 100 });
    // The viewport's own image would otherwise be a target itself; with it off, the wide child is
    // what the first press finds.
    viewport.GetComponent<Image>()->raycastTarget = false;
    viewport.AddComponent<RectMask>();
    // Sticks out 100 units to the right of the viewport.
    Node& wide = AddPanel(viewport, "wide", { 100, 50 }, { 200, 100 });
    auto& log = wide.AddComponent<GestureLog>();

    // The viewport covers x 145 to 245 and the child 145 to 345. A press at 180 is inside both,
    // while 280 is inside the child but outside the mask, so nothing is logged there.
    router.PointerDown({ 180, 200 });
    router.PointerUp({ 180, 200 });
    EXPECT_THAT(log.events, ElementsAre("down", "potential", "up", "click"));
    log.events.clear();
    router.PointerDown({ 280, 200 });
    router.PointerUp({ 280, 200 });
    EXPECT_TRUE(log.events.empty());
}

TEST_F(InputRoutingTest, MovingPastTheThresholdTurnsAPressIntoADragWithoutAClick)
{
    Node& area = AddPanel(*screen, "area", { 195, 700 }, { 300, 200 });
    auto& log = area.AddComponent<GestureLog>();
    // Reading the threshold from the router keeps the test valid when the configured distance
    // changes.
    const float threshold = router.config().dragThreshold;

    router.PointerDown({ 195, 700 });
    router.PointerMove({ 195 + threshold / 2, 700 });
    router.PointerUp({ 195 + threshold / 2, 700 });
    EXPECT_THAT(log.events, ElementsAre("down", "potential", "up", "click"));

    log.events.clear();
    // No click follows a drag, and the release is reported before the end. The drag deltas add up
    // to the full -60, so the part travelled before the threshold was passed is not lost.
    driver.Drag(area, 0, -60, 0.25);
    EXPECT_THAT(log.events, ElementsAre("down", "potential", "begin", "drag", "up", "end"));
    EXPECT_FLOAT_EQ(log.dragged.y, -60);
    EXPECT_FLOAT_EQ(log.dragged.x, 0);
    EXPECT_LE(log.beginDelta.y, -threshold) << "begin drag carries the movement since the press";
}

TEST_F(InputRoutingTest, APressThatBecomesADragElsewhereReleasesThePressAtOnce)
{
    // The drag goes to the area; the button inside it only hears the press.
    Node& area = AddPanel(*screen, "area", { 195, 700 }, { 300, 200 });
    auto& dragLog = area.AddComponent<GestureLog>();
    // Its centre (150, 100) in a 300 x 200 parent is the middle of the area, so a press at (195,
    // 700) lands on it.
    Node& inner = AddPanel(area, "inner", { 150, 100 }, { 100, 50 });
    // With no drag handlers here, the drag has to go to the parent, while the press stays with
    // this node.
    struct PressLog : Component, PointerDownHandler, PointerUpHandler, PointerClickHandler {
        std::vector<std::string> events;
        void OnPointerDown(const PointerEvent&) override { events.push_back("down"); }
        void OnPointerUp(const PointerEvent&) override { events.push_back("up"); }
        void OnPointerClick(const PointerEvent&) override { events.push_back("click"); }
    };
    auto& pressLog = inner.AddComponent<PressLog>();

    router.PointerDown({ 195, 700 });
    // At y 720 the pointer is still over the inner panel, which reaches up to 725, so the early
    // "up" comes from the drag starting and not from leaving the panel.
    router.PointerMove({ 195, 720 });
    EXPECT_THAT(pressLog.events, ElementsAre("down", "up"));
    // Going back to the starting point before the release does not bring the click back.
    router.PointerUp({ 195, 700 });
    EXPECT_THAT(pressLog.events, ElementsAre("down", "up"));
    EXPECT_THAT(dragLog.events, ElementsAre("potential", "begin", "drag", "end"));
}

TEST_F(InputRoutingTest, ReleasingOverSomethingElseIsNoClick)
{
    AddPanel(*screen, "elsewhere", { 195, 100 }, { 100, 100 });
    router.PointerDown({ 195, 400 });
    router.PointerUp({ 195, 100 });
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputRoutingTest, TheBackKeyIsReadByTheNextFrameOnly)
{
    struct BackReader : Component {
        std::vector<bool> seen;
        void Update() override { seen.push_back(InputRouter::Current().backKeyDown()); }
    };
    auto& reader = screen->AddComponent<BackReader>();
    StepFrames(1);
    // The key arrives between two frames: the Update before it sees false, the next one true, and
    // the one after that false again.
    driver.Back();
    StepFrames(2);
    EXPECT_THAT(reader.seen, ElementsAre(false, true, false));
}

TEST_F(InputRoutingTest, TapsOnMissingOrHiddenNodesFailLoudly)
{
    EXPECT_THROW(driver.Tap("Screen/nothing"), std::runtime_error);
    // A node that exists but is inactive fails the same way as a missing path, so a test can't
    // pass by tapping something nobody could see.
    button->node().SetActive(false);
    EXPECT_THROW(driver.Tap("Screen/button"), std::runtime_error);
}

} // namespace
