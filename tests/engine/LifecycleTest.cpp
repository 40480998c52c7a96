/*
 * Fixes the order and conditions under which the engine calls component hooks. Scenes are built
 * with recorders that write to a shared journal, or with small counting components, and loading a
 * scene already runs one full frame, so counts include it. The tests then change activity, enabled
 * flags or parents and compare the new journal entries. The last group checks that components
 * without frame hooks are not called each frame.
 */
#include "EngineFixture.h"
#include "HookRecorder.h"
#include "LogCapture.h"

#include "engine/Template.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace enginetest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class LifecycleTest : public EngineFixture { };

TEST_F(LifecycleTest, HooksRunInOrderAcrossTheFirstFrames)
{
    Node& root = LoadScene("Main", [this](Node& root) {
        root.AddComponent<HookRecorder>(journal, "a", true);
        root.AddChild("child").AddComponent<HookRecorder>(journal, "b", true);
    });
    // Each component wakes and is enabled before the next one is touched, parent first. Start,
    // Update and LateUpdate then run as separate passes over both, so a Start can rely on every
    // Awake having run.
    EXPECT_THAT(journal,
        ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update",
            "b.Update", "a.LateUpdate", "b.LateUpdate"));

    journal.clear();
    StepFrames(1);
    EXPECT_THAT(journal, ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));

    journal.clear();
    root.Destroy();
    StepFrames(1);
    // The destroyed tree gets one last full frame. The disable and destroy hooks follow after
    // LateUpdate.
    EXPECT_THAT(journal,
        ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "b.OnDisable",
            "a.OnDestroy", "b.OnDestroy"));
}

TEST(ComponentTest, NodeIsNotThereYetInTheConstructor)
{
    struct Eager : Component {
        bool refused { false };
        // The node is attached after construction, so asking for it here raises. Set-up that needs
        // the node belongs in Awake.
        Eager()
        {
            try {
                (void)node();
            } catch (const std::logic_error&) {
                refused = true;
            }
        }
    };
    Node node("n");
    auto& eager = node.AddComponent<Eager>();
    EXPECT_TRUE(eager.refused);
    EXPECT_EQ(&eager.node(), &node);
}

TEST_F(LifecycleTest, BuilderValuesAreInPlaceWhenAwakeRuns)
{
    struct Configured : Component {
        int value { 0 };
        // Starts at a value no builder sets, so a missing Awake cannot pass for a correct one.
        int seenInAwake { -1 };
        void Awake() override { seenInAwake = value; }
    };
    Node& root = LoadScene("Main", [](Node& root) { root.AddComponent<Configured>().value = 7; });
    EXPECT_EQ(root.GetComponent<Configured>()->seenInAwake, 7);

    const Template row = [](Node& node) {
        node.SetName("row");
        node.AddComponent<Configured>().value = 3;
    };
    // The parent is live here, yet the template runs in full before the new node wakes, so Awake
    // sees 3. A direct AddComponent on a live node would wake the component before a value could
    // be assigned.
    Node& instance = Instantiate(row, root);
    EXPECT_EQ(instance.name(), "row");
    EXPECT_EQ(instance.parent(), &root);
    EXPECT_EQ(instance.GetComponent<Configured>()->seenInAwake, 3);
}

TEST_F(LifecycleTest, ComponentAddedToALiveNodeAwakesAtOnceAndStartsNextFrame)
{
    Node& root = LoadScene("Main", [](Node&) {});
    // The node is already live, so Awake and OnEnable run inside this call. Start is left to the
    // next frame, just before the first Update.
    root.AddComponent<HookRecorder>(journal, "late", true);
    EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable"));
    journal.clear();
    StepFrames(1);
    EXPECT_THAT(journal, ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingASubtreeOnlyTouchesNodesWhoseStateChanges)
{
    Node& root = LoadScene("Main", [this](Node& root) {
        Node& panel = root.AddChild("panel");
        panel.AddComponent<HookRecorder>(journal, "panel");
        panel.AddChild("shown").AddComponent<HookRecorder>(journal, "shown");
        Node& hidden = panel.AddChild("hidden");
        // Switched off before its recorder is added, so that this recorder has not woken when the
        // panel is shown again further down.
        hidden.SetActive(false);
        hidden.AddComponent<HookRecorder>(journal, "hidden");
    });
    Node& panel = *root.Find("panel");
    Node& hidden = *root.Find("panel/hidden");
    EXPECT_FALSE(hidden.activeInHierarchy());

    journal.clear();
    panel.SetActive(false);
    // The hidden node was inactive already, so nothing changes for it and it gets no hook.
    EXPECT_THAT(journal, ElementsAre("panel.OnDisable", "shown.OnDisable"));
    EXPECT_FALSE(root.Find("panel/shown")->activeInHierarchy());
    // The node's own flag is untouched by its parent. That is how it knows to come back when the
    // panel does.
    EXPECT_TRUE(root.Find("panel/shown")->activeSelf());

    journal.clear();
    hidden.SetActive(true); // its parent is still inactive: no hook
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_FALSE(hidden.activeInHierarchy());

    panel.SetActive(true);
    // The never-active node awakes only now.
    EXPECT_THAT(journal, ElementsAre("panel.OnEnable", "shown.OnEnable", "hidden.Awake", "hidden.OnEnable"));

    journal.clear();
    panel.SetActive(true); // no change, no hooks
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(LifecycleTest, EnabledFlagDrivesEnableHooksAndUpdates)
{
    struct Ticker : Component {
        int updates { 0 };
        void Update() override { ++updates; }
    };
    Node& root = LoadScene("Main", [this](Node& root) { root.AddComponent<HookRecorder>(journal, "r"); });
    // Added after the loading frame, so unlike components made in the builder it starts from zero:
    // two steps give two updates.
    auto& ticker = root.AddComponent<Ticker>();
    auto& recorder = *root.GetComponent<HookRecorder>();
    StepFrames(2);
    EXPECT_EQ(ticker.updates, 2);

    journal.clear();
    ticker.SetEnabled(false);
    recorder.SetEnabled(false);
    // Repeating the same value is not a change and must not run OnDisable a second time.
    recorder.SetEnabled(false);
    EXPECT_THAT(journal, ElementsAre("r.OnDisable"));
    StepFrames(3);
    EXPECT_EQ(ticker.updates, 2);
    EXPECT_FALSE(ticker.isActiveAndEnabled());

    ticker.SetEnabled(true);
    recorder.SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(ticker.updates, 3);
    // Start is absent because it ran once in the first frames. Enabling again does not repeat it.
    EXPECT_THAT(journal, ElementsAre("r.OnDisable", "r.OnEnable"));
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsFirstEnabled)
{
    Node& root = LoadScene("Main", [this](Node& root) {
        auto& recorder = root.AddComponent<HookRecorder>(journal, "r");
        recorder.SetEnabled(false);
    });
    StepFrames(2);
    // Awake depends on the node being active, not on the component's own flag, so it has run
    // although the component was disabled from the start.
    EXPECT_THAT(journal, ElementsAre("r.Awake"));
    root.GetComponent<HookRecorder>()->SetEnabled(true);
    StepFrames(2);
    // Two frames pass after enabling, but Start appears once.
    EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable", "r.Start"));
}

TEST_F(LifecycleTest, HookThatDeactivatesItsOwnNodeLeavesAConsistentState)
{
    struct SelfHiding : Component {
        // Runs while the engine is still going through this node's components, so the node's state
        // changes under that loop.
        void OnEnable() override { node().SetActive(false); }
    };
    Node& root = LoadScene("Main", [this](Node& root) {
        Node& child = root.AddChild("child");
        child.AddComponent<SelfHiding>();
        child.AddComponent<HookRecorder>(journal, "after");
    });
    Node& child = *root.Find("child");
    EXPECT_FALSE(child.activeSelf());
    // The second component never saw its node active.
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_FALSE(child.GetComponent<SelfHiding>()->isActiveAndEnabled());
}

TEST_F(LifecycleTest, AFailingHookIsLoggedAndTheFrameGoesOn)
{
    LogCapture log;
    struct Faulty : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    struct Ticker : Component {
        int updates { 0 };
        void Update() override { ++updates; }
    };
    Node& root = LoadScene("Main", [](Node& root) {
        // The failing node comes first, so the counter behind it is reached only if the error does
        // not end the update pass.
        root.AddChild("bad").AddComponent<Faulty>();
        root.AddChild("good").AddComponent<Ticker>();
    });
    StepFrames(2);
    EXPECT_EQ(root.Find("good")->GetComponent<Ticker>()->updates, 3);
    // The loading frame and two steps give three failures, each logged. A component that fails is
    // not switched off.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update of"));
    // The log entry gives the path from the root, which makes the failing node easy to find in the
    // tree.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Main/bad' failed: boom"));
}

TEST_F(LifecycleTest, ReparentingIntoAnInactiveBranchDisablesAndBack)
{
    Node& root = LoadScene("Main", [this](Node& root) {
        root.AddChild("shelf").SetActive(false);
        root.AddChild("item").AddComponent<HookRecorder>(journal, "item");
    });
    Node& item = *root.Find("item");
    journal.clear();
    // Moving under an inactive parent changes the effective state, so the disable hook runs
    // although the item's own flag was not touched.
    item.SetParent(*root.Find("shelf"));
    EXPECT_EQ(root.Find("shelf/item"), &item);
    EXPECT_THAT(journal, ElementsAre("item.OnDisable"));
    item.SetParent(root);
    EXPECT_THAT(journal, ElementsAre("item.OnDisable", "item.OnEnable"));
    // The item is a child of the root, so this would close a loop in the tree. It is refused
    // before anything can walk it forever.
    EXPECT_THROW(root.SetParent(item), std::invalid_argument);
}

} // namespace

namespace {

// Overrides no hook, so the engine has no reason to visit it each frame.
struct Label : Component { };
struct AnimatedLabel : Label {
    int updates { 0 };
    void Update() override
    {
        Label::Update(); // the base's empty version: must not silence this override
        ++updates;
    }
};
class PrivateTicker : public Component {
public:
    int lateUpdates { 0 };

private:
    // A private override must be detected too, since access does not change whether a virtual
    // function is overridden.
    void LateUpdate() override { ++lateUpdates; }
};

TEST_F(LifecycleTest, OnlyComponentsWithPerFrameHooksAreCalledEachFrame)
{
    // Decided at compile time from the component's type, so a wrong answer stops the build and not
    // just the test.
    static_assert(!OverriddenHooks::Update<Label>() && !OverriddenHooks::LateUpdate<Label>());
    static_assert(OverriddenHooks::Update<AnimatedLabel>() && !OverriddenHooks::LateUpdate<AnimatedLabel>());
    static_assert(!OverriddenHooks::Update<PrivateTicker>() && OverriddenHooks::LateUpdate<PrivateTicker>());

    Node& root = LoadScene("Main", [](Node& root) {
        for (int i = 0; i < 5; ++i)
            root.AddChild("label").AddComponent<Label>();
        root.AddChild("animated").AddComponent<AnimatedLabel>();
        root.AddChild("private").AddComponent<PrivateTicker>();
    });
    // Of seven components one overrides Update. The ticker has only LateUpdate and is not part of
    // this count.
    EXPECT_EQ(engine.lifecycle().updatingCount(), 1u);
    StepFrames(3);
    auto& animated = *root.Find("animated")->GetComponent<AnimatedLabel>();
    auto& ticker = *root.Find("private")->GetComponent<PrivateTicker>();
    // The loading frame plus three steps.
    EXPECT_EQ(animated.updates, 4);
    EXPECT_EQ(ticker.lateUpdates, 4);

    animated.node().SetActive(false);
    // The component leaves the update list as soon as its node is switched off, without waiting
    // for a frame.
    EXPECT_EQ(engine.lifecycle().updatingCount(), 0u);
    StepFrames(1);
    animated.node().SetActive(true);
    StepFrames(1);
    // The frame spent inactive adds nothing, and the one after coming back adds one: 4 + 0 + 1 =
    // 5.
    EXPECT_EQ(animated.updates, 5);
    // Coming back must enter it in the list once. A second entry would update it twice a frame.
    EXPECT_EQ(engine.lifecycle().updatingCount(), 1u);
}

} // namespace
