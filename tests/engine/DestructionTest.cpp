#include "EngineFixture.h"
#include "LogCapture.h"

#include "engine/Handle.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace enginetest;
using ::testing::ElementsAre;

namespace {

class DestructionTest : public EngineFixture { };

struct Probe : Component {
    int updates { 0 };
    void Update() override { ++updates; }
};

TEST_F(DestructionTest, DestroyTakesEffectAtTheEndOfTheFrame)
{
    Node& root = LoadScene("Main", [this](Node& root) {
        Node& doomed = root.AddChild("doomed");
        doomed.AddComponent<HookRecorder>(journal, "doomed");
        doomed.AddComponent<Probe>();
        doomed.AddChild("inner").AddComponent<HookRecorder>(journal, "inner");
    });
    // This pointer is good only until the step below. The handles made from it are what the later
    // checks rely on.
    Node* doomed = root.Find("doomed");
    Handle<Node> nodeHandle(doomed);
    Handle<Probe> probe(doomed->GetComponent<Probe>());
    Handle<Node> inner(root.Find("doomed/inner"));

    doomed->Destroy();
    doomed->Destroy(); // twice is once
    EXPECT_TRUE(nodeHandle.alive());
    EXPECT_TRUE(doomed->destroyPending());
    // A pending node is still part of the tree, so lookups made later in the same frame keep
    // finding it.
    EXPECT_EQ(root.Find("doomed"), doomed);

    journal.clear();
    StepFrames(1);
    // Still updated in the frame it was destroyed, then gone.
    EXPECT_EQ(probe.alive(), false);
    EXPECT_FALSE(nodeHandle.alive());
    EXPECT_FALSE(inner.alive());
    EXPECT_EQ(root.Find("doomed"), nullptr);
    EXPECT_EQ(root.childCount(), 0u);
    // The whole subtree is disabled before the first OnDestroy runs, parent before child in both
    // passes. A destroy hook can thus count on its neighbours being disabled already.
    EXPECT_THAT(
        journal, ElementsAre("doomed.OnDisable", "inner.OnDisable", "doomed.OnDestroy", "inner.OnDestroy"));
}

TEST_F(DestructionTest, DestroyedNodeStillUpdatesInItsLastFrame)
{
    struct Counting : Component {
        // The counter lives in the test, not in the component, so it can still be read once the
        // node is gone.
        int& updates;
        explicit Counting(int& counter)
            : updates(counter)
        {
        }
        void Update() override { ++updates; }
    };
    struct Destroyer : Component {
        Handle<Node> target;
        // Until the target is set, and again once it is gone, following the handle raises
        // DestroyedObject. The frame carries on regardless, which is why the counter reaches 1
        // while loading.
        void Update() override { target->Destroy(); }
    };
    int updates = 0;
    Node& root = LoadScene("Main", [&updates](Node& root) {
        // The destroyer updates first, so the request comes before the
        // counter's update of that same frame.
        root.AddChild("destroyer").AddComponent<Destroyer>();
        root.AddChild("n").AddComponent<Counting>(updates);
    });
    EXPECT_EQ(updates, 1);
    root.Find("destroyer")->GetComponent<Destroyer>()->target = root.Find("n");
    StepFrames(1);
    // One update came from the loading frame and one from the frame in which the destroyer had
    // already made its request.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(root.Find("n"), nullptr);
    StepFrames(1);
    EXPECT_EQ(updates, 2);
}

TEST_F(DestructionTest, DestroyingOneComponentKeepsTheNode)
{
    Node& root = LoadScene("Main", [this](Node& root) {
        root.AddComponent<HookRecorder>(journal, "r");
        root.AddComponent<Probe>();
    });
    Handle<HookRecorder> recorder(root.GetComponent<HookRecorder>());
    journal.clear();
    recorder->Destroy();
    EXPECT_NE(root.GetComponent<HookRecorder>(), nullptr);
    StepFrames(1);
    EXPECT_THAT(journal, ElementsAre("r.OnDisable", "r.OnDestroy"));
    EXPECT_FALSE(recorder.alive());
    EXPECT_EQ(root.GetComponent<HookRecorder>(), nullptr);
    EXPECT_EQ(root.componentCount(), 1u);
    // Two updates, from the loading frame and the step, show that removing its neighbour cost this
    // component nothing.
    EXPECT_EQ(root.GetComponent<Probe>()->updates, 2);
}

TEST_F(DestructionTest, OnDestroyMayDestroyMoreInTheSamePhase)
{
    struct Chain : Component {
        Handle<Node> next;
        void OnDestroy() override
        {
            // The chain's link may be empty or already gone, so it asks for a pointer and does not
            // use the arrow, which would raise.
            if (Node* n = next.getIfAlive())
                n->Destroy();
        }
    };
    Node& root = LoadScene("Main", [](Node& root) {
        root.AddChild("a").AddComponent<Chain>();
        root.AddChild("b");
    });
    root.Find("a")->GetComponent<Chain>()->next = root.Find("b");
    root.Find("a")->Destroy();
    StepFrames(1);
    // One step must remove both. If the request made inside OnDestroy waited for the next frame, b
    // would still be counted here.
    EXPECT_EQ(root.childCount(), 0u);
}

TEST_F(DestructionTest, NodeNeverActiveGetsNoDisableOrDestroyHooks)
{
    Node& root = LoadScene("Main", [this](Node& root) {
        Node& off = root.AddChild("off");
        // Switched off before the recorder is added, so the recorder never wakes. Hooks that undo
        // a setup must not run where no setup happened.
        off.SetActive(false);
        off.AddComponent<HookRecorder>(journal, "off");
    });
    root.Find("off")->Destroy();
    StepFrames(1);
    // The journal is not cleared after loading, so this also shows that Awake and OnEnable did not
    // run.
    EXPECT_TRUE(journal.empty());
}

TEST(HandleTest, RaisesDestroyedObjectOnceTheObjectIsGone)
{
    Handle<Node> empty;
    EXPECT_FALSE(empty.alive());
    EXPECT_THROW(empty.get(), DestroyedObject);

    Handle<Node> handle;
    Handle<Component> asBase;
    {
        auto node = std::make_unique<Node>("temp");
        auto& probe = node->AddComponent<Probe>();
        handle = *node;
        // A handle to a derived component converts to one for its base and keeps tracking the same
        // object.
        asBase = Handle<Probe>(probe);
        EXPECT_TRUE(handle.alive());
        EXPECT_EQ(&handle.get(), node.get());
        EXPECT_EQ(handle->name(), "temp");
        EXPECT_EQ(asBase.getIfAlive(), &probe);
    }
    EXPECT_FALSE(handle.alive());
    EXPECT_FALSE(asBase);
    EXPECT_EQ(handle.getIfAlive(), nullptr);
    try {
        (void)handle->name();
        FAIL() << "no DestroyedObject raised";
    } catch (const DestroyedObject& e) {
        // The message carries the type's name, so a log entry tells what kind of object was
        // missing.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("engine::Node"));
    }
    EXPECT_THROW((void)asBase.get(), DestroyedObject);
}

// A class may keep a handle of a type it only declares (as a header that
// forward-declares does); the type is checked where a handle is made.
struct DeclaredLater;
struct KeepsALaterHandle {
    Handle<DeclaredLater> later;
    bool knowsIt() const { return later.alive(); }
};
struct DeclaredLater : Component { };

TEST(HandleTest, AMemberMayReferToATypeDeclaredLater)
{
    KeepsALaterHandle keeper;
    EXPECT_FALSE(keeper.knowsIt());
    auto node = std::make_unique<Node>("later");
    keeper.later = node->AddComponent<DeclaredLater>();
    EXPECT_TRUE(keeper.knowsIt());
    node.reset();
    EXPECT_FALSE(keeper.knowsIt());
}

} // namespace
