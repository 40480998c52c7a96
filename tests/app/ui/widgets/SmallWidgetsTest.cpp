/*
 * Tests small interface widgets by building each in a one-frame scene, stepping a manual clock and
 * reading the state they leave behind. Time-driven widgets are checked after a counted number of
 * sixtieth-of-a-second frames, so the expected values follow from arithmetic and not from real
 * time. Widgets that react to input get drags and taps from the fixture's driver. The pager has
 * its own fixture because its dots and scroll view must be wired together before the scene wakes.
 */
#include "ScrollWidgetsFixture.h"

#include "app/ui/widgets/BackgroundLoader.h"
#include "app/ui/widgets/Banks.h"
#include "app/ui/widgets/CanvasGroupToggle.h"
#include "app/ui/widgets/GetProjectVersion.h"
#include "app/ui/widgets/LoadingCircle.h"
#include "app/ui/widgets/SkeletHelper.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "platform/DeviceInfo.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class SmallWidgetsTest : public widgetstest::ScrollWidgetsFixture {
protected:
    void SetUp() override
    {
        root = &LoadScene("Widgets", [](Node&) {});
    }

    // Borrowed from the loaded scene, which owns the node. Nodes added to it in a test are live at
    // once.
    Node* root { nullptr };
};

// A paged view of four pages with a dot per page.
class BanksTest : public widgetstest::ScrollWidgetsFixture {
protected:
    void SetUp() override
    {
        // The wiring is done in the builder because Awake runs after it, so the pager finds its
        // scroll view and its toggles in place.
        Node& scene = LoadScene("Pager", [this](Node& pager) {
            view = &AddScroll(pager, "pages", { 195, 422 }, { 300, 300 }, { 1200, 300 }, true, false);
            view->movementType = quorin::ExtendedScrollRect::MovementType::ByStep;
            // Four pages of 300 units leave 1200 - 300 = 900 units of travel. Three steps of 300
            // therefore give four stops, one for each dot.
            view->steps = 3;
            Node& dots = pager.AddChild("dots");
            dots.AddComponent<ToggleGroup>();
            for (int i = 0; i < 4; ++i)
                dots.AddChild("dot" + std::to_string(i)).AddComponent<Toggle>();
            banks = &dots.AddComponent<quorin::Banks>();
            banks->scroll = *view;
            banks->OnNext.AddDesignListener([this] { events.push_back("next"); });
            banks->OnPrevious.AddDesignListener([this] { events.push_back("previous"); });
        });
        (void)scene;
    }

    // Reads the toggles back in order, so a test can compare the whole row and notice a second dot
    // left on.
    std::vector<bool> Dots() const
    {
        std::vector<bool> on;
        for (const auto& dot : banks->banks)
            on.push_back(dot->isOn());
        return on;
    }

    quorin::ExtendedScrollRect* view { nullptr };
    quorin::Banks* banks { nullptr };
    std::vector<std::string> events;
};

TEST_F(BanksTest, TheDotOfTheCurrentStepIsOn)
{
    EXPECT_THAT(Dots(), ElementsAre(true, false, false, false));
    // 80 units is about a quarter of a page, yet the quick drag must settle on the next step. The
    // 36 frames that follow give the snap time to finish.
    driver.Drag(view->node(), -80, 0, 0.1);
    Run(0.6);
    EXPECT_EQ(banks->currIndex, 1);
    EXPECT_THAT(Dots(), ElementsAre(false, true, false, false));

    // No frame is stepped from here on: the index and the dots must change within the call itself.
    banks->Previous();
    EXPECT_EQ(banks->currIndex, 0);
    EXPECT_THAT(Dots(), ElementsAre(true, false, false, false));
    banks->Previous();
    EXPECT_EQ(banks->currIndex, 0) << "nothing before the first dot";
    banks->Next();
    // The second Previous, refused at index 0, raised no event. The earlier drag raised none
    // either, although it changed the index.
    EXPECT_THAT(events, ElementsAre("previous", "next"));
}

TEST_F(SmallWidgetsTest, ASkeletonPulsesFromItsFirstColourToTheMidpoint)
{
    Node& block = root->AddChild("skeleton");
    auto& image = block.AddComponent<Image>();
    auto& pulse = block.AddComponent<quorin::SkeletHelper>();
    pulse.first = { 0, 0, 0, 1 };
    pulse.second = { 1, 1, 1, 1 };
    std::vector<float> reds;
    // 240 frames cover four seconds: a rise to about frame 60, a fall to about 120 and a second
    // rise to about 180.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        StepFrames(1);
        reds.push_back(image.color.r);
    }
    // Up for about a second to the midpoint, down for about a second, up again.
    const auto peak = std::max_element(reds.begin(), reds.begin() + 90);
    // The search stops at frame 90 so that it finds the first peak and not the equal one near
    // frame 180.
    EXPECT_NEAR(*peak, 0.5f, 0.02f) << "delta tops out at 1 of the 2-second duration";
    EXPECT_NEAR(peak - reds.begin(), 60, 4);
    // The search starts at the peak because the opening frames are just as dark and would be found
    // first.
    const auto trough = std::min_element(peak, reds.begin() + 150);
    EXPECT_NEAR(*trough, 0, 0.02f);
    EXPECT_NEAR(trough - peak, 60, 4);
    EXPECT_NEAR(*std::max_element(trough, reds.end()), 0.5f, 0.02f);
}

TEST_F(SmallWidgetsTest, TheLoadingCircleTurnsClockwiseAtItsRate)
{
    Node& spinner = root->AddChild("spinner");
    auto& circle = spinner.AddComponent<quorin::LoadingCircle>();
    circle.rectComponent = spinner;
    StepFrames(1);
    // Taken after one frame, so that the frame in which the component starts does not count
    // towards the measured turn.
    const float start = spinner.rect().rotation;
    StepFrames(6);
    // 200 turns a minute: 1200 degrees a second, 120 in a tenth.
    EXPECT_NEAR(spinner.rect().rotation - start, -120, 1e-2);
    // Ten more seconds add 12000 degrees, or 33 turns and a third. Without wrapping, the angle
    // would be far below -360.
    StepFrames(600);
    EXPECT_GT(spinner.rect().rotation, -360.0f) << "kept within a turn";
}

TEST_F(SmallWidgetsTest, AHiddenGroupLetsTapsThroughToWhatIsBelow)
{
    Node& below = AddPanel(*root, "below", { 195, 422 }, { 200, 200 });
    int clicks = 0;
    below.AddComponent<Button>().onClick.Add([&] { ++clicks; });
    // The panel is added after the button and covers it, so a tap on the button reaches the panel
    // first unless the group lets it through.
    Node& panel = AddPanel(*root, "panel", { 195, 422 }, { 390, 844 });
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& toggle = panel.AddComponent<quorin::CanvasGroupToggle>();
    toggle.canvasGroup = group;

    toggle.Hide();
    EXPECT_EQ(group.alpha, 0);
    EXPECT_FALSE(group.interactable);
    driver.Tap(below);
    EXPECT_EQ(clicks, 1);

    toggle.Display();
    EXPECT_EQ(group.alpha, 1);
    EXPECT_TRUE(group.blocksRaycasts);
    EXPECT_TRUE(group.interactable);
    driver.Tap(below);
    // The count stays at 1 because the displayed panel now takes the tap.
    EXPECT_EQ(clicks, 1);
}

TEST_F(SmallWidgetsTest, ABackgroundLoaderGoesOnceItsReferenceHasTwoChildren)
{
    Node& list = root->AddChild("list");
    list.AddChild("header");
    Node& placeholder = root->AddChild("placeholder");
    // The loader destroys its own node, so a plain reference would dangle. The handle can still be
    // asked afterwards.
    Handle<Node> watched(placeholder);
    placeholder.AddComponent<quorin::BackgroundLoader>().reference = list;
    // Adding a component to a live node enables it at once, before the reference is assigned.
    // Switching the node off and on enables it again with the reference in place.
    placeholder.SetActive(false);
    placeholder.SetActive(true);
    Run(1);
    EXPECT_TRUE(watched.alive()) << "one child is not content yet";
    list.AddChild("first card");
    // Three frames, 0.05 seconds, fall between two checks. The six frames after them bring the
    // total to 0.15 seconds, which must include the next check.
    Run(0.05);
    EXPECT_TRUE(watched.alive()) << "checked every tenth of a second";
    Run(0.1);
    EXPECT_FALSE(watched.alive());
}

TEST_F(SmallWidgetsTest, TheVersionLabelShowsThePlatformsVersion)
{
    Node& label = root->AddChild("version");
    auto& text = label.AddComponent<Text>();
    label.AddComponent<quorin::GetProjectVersion>().version = text;
    EXPECT_EQ(text.text, "") << "set on its first frame";
    StepFrames(1);
    EXPECT_EQ(text.text, platform::DeviceInfo {}.version);
    EXPECT_FALSE(text.text.empty());
}

} // namespace
