/*
 * Tests how scenes are registered, loaded, unloaded and searched. Load and unload calls only queue
 * a request; the requests run in order at the start of the next frame, so the tests step the
 * engine before they look at the result. Markers show which copy of a scene is present, handles
 * show whether an object still lives, and HookRecorder writes component hooks to a journal.
 * Further cases cover nodes kept beyond their scene, awaiting a load from tasks and routines, and
 * engine shutdown.
 */
#include "EngineFixture.h"
#include "LogCapture.h"

#include "engine/Handle.h"
#include "engine/NextFrame.h"
#include "engine/Spawn.h"
#include "engine/Task.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace enginetest;
using ::testing::ElementsAre;

namespace {

struct Marker : Component {
    std::string tag;
    explicit Marker(std::string t = {})
        : tag(std::move(t))
    {
    }
};

class SceneTest : public EngineFixture {
protected:
    void SetUp() override
    {
        // Registering only stores the builder under a name; no node exists until a test asks for
        // the load.
        Scenes::Register("Home", [](Node& root) { root.AddChild("title").AddComponent<Marker>("home"); });
        Scenes::Register(
            "Overlay", [](Node& root) { root.AddChild("panel").AddComponent<Marker>("overlay"); });
    }
};

TEST_F(SceneTest, LoadAndUnloadCompleteAtTheStartOfTheNextFrame)
{
    Operation load = Scenes::LoadAdditive("Home");
    EXPECT_FALSE(load.done());
    EXPECT_FALSE(Scenes::IsLoaded("Home"));
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);

    // Records whether "Home" was already there during Update, which shows that loads complete
    // before the frame's updates rather than after them.
    struct Watcher : Component {
        bool sawHomeInUpdate { false };
        void Update() override { sawHomeInUpdate = Scenes::IsLoaded("Home"); }
    };
    // LoadScene runs a frame of its own, and that frame also carries out the "Home" request queued
    // above.
    Node& watcher = LoadScene("Watch", [](Node& root) { root.AddComponent<Watcher>(); });
    EXPECT_TRUE(load.done());
    EXPECT_FALSE(load.failed());
    EXPECT_TRUE(Scenes::IsLoaded("Home"));
    EXPECT_TRUE(watcher.GetComponent<Watcher>()->sawHomeInUpdate);
    // A handle, not a pointer, because the marker is destroyed below and the test must still be
    // able to ask about it.
    Handle<Marker> marker(FindObjectOfType<Marker>());
    ASSERT_TRUE(marker.alive());
    EXPECT_EQ(marker->tag, "home");

    Operation unload = Scenes::Unload("Home");
    // The unload is only queued, so the scene stays loaded and usable until the next frame starts.
    EXPECT_TRUE(Scenes::IsLoaded("Home"));
    EXPECT_FALSE(unload.done());
    StepFrames(1);
    EXPECT_TRUE(unload.done());
    EXPECT_FALSE(Scenes::IsLoaded("Home"));
    EXPECT_FALSE(marker.alive());
}

TEST_F(SceneTest, RequestsRunInOrderSoAnUnloadThenLoadGivesAFreshCopy)
{
    LoadScene("Home", [](Node& root) { root.AddChild("title").AddComponent<Marker>("home"); });
    Handle<Marker> first(FindObjectOfType<Marker>());
    Scenes::Unload("Home");
    // Asked for while the old copy is still loaded. It counts as a fresh load only because the
    // unload ahead of it in the queue has run by the time its turn comes.
    Scenes::LoadAdditive("Home");
    StepFrames(1);
    EXPECT_FALSE(first.alive());
    EXPECT_TRUE(Scenes::IsLoaded("Home"));
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(SceneTest, LoadingALoadedSceneKeepsOneCopy)
{
    LogCapture log;
    Scenes::LoadAdditive("Home");
    StepFrames(1);
    // A second load of a loaded scene completes without building anything; the log warning is the
    // sign that nothing was done.
    Operation again = Scenes::LoadAdditive("Home");
    StepFrames(1);
    EXPECT_TRUE(again.done());
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already loaded"));
}

TEST_F(SceneTest, UnknownSceneAndFailingBuilderReportWhatWentWrong)
{
    LogCapture log;
    // An unknown name is refused at the call itself, while a builder that throws is reported later
    // through the Operation, since builders run only when the request is carried out.
    EXPECT_THROW(Scenes::LoadAdditive("Nowhere"), std::invalid_argument);
    Scenes::Register("Broken", [](Node& root) {
        // Added before the throw so the test can show that a half-built tree is dropped along with
        // the failed scene.
        root.AddChild("half");
        throw std::runtime_error("design missing");
    });
    Operation load = Scenes::LoadAdditive("Broken");
    StepFrames(1);
    EXPECT_TRUE(load.done());
    EXPECT_TRUE(load.failed());
    EXPECT_EQ(load.errorMessage(), "design missing");
    EXPECT_FALSE(Scenes::IsLoaded("Broken"));
    EXPECT_EQ(Scenes::Find("Broken/half"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Broken\" failed to build: design missing"));
}

TEST_F(SceneTest, KeptNodeSurvivesTheUnloadOfItsScene)
{
    Node& home = LoadScene("Home", [this](Node& root) {
        root.AddChild("title").AddComponent<Marker>("home");
        root.AddChild("service").AddComponent<HookRecorder>(journal, "service");
    });
    Node& service = *home.Find("service");
    // Moves the node out of its scene: it is now found by its own name alone, and the scene's root
    // no longer has it as a child.
    Scenes::KeepAcrossScenes(service);
    EXPECT_EQ(Scenes::Find("service"), &service);
    EXPECT_EQ(home.Find("service"), nullptr);

    Scenes::Unload("Home");
    // The home reference is dead after this step; service stays valid because its node was moved,
    // not copied.
    StepFrames(1);
    EXPECT_EQ(Scenes::Find("service"), &service);
    EXPECT_TRUE(service.activeInHierarchy());
    // Moving kept its state: no hooks beyond the first ones.
    EXPECT_THAT(journal, ElementsAre("service.Awake", "service.OnEnable", "service.Start"));
}

TEST_F(SceneTest, CodeCreatesNodesInTheFirstLoadedSceneOrAmongTheKeptOnes)
{
    EXPECT_EQ(engine.scenes().activeScene(), nullptr);
    // With no scene loaded there is nowhere to put the node, and the call throws rather than
    // falling back to the kept ones.
    EXPECT_THROW(Scenes::CreateNode("MainThreadRunner"), std::logic_error);

    Scenes::LoadAdditive("Home");
    Scenes::LoadAdditive("Overlay");
    StepFrames(1);
    Node& runner = Scenes::CreateNode("MainThreadRunner");
    runner.AddComponent<HookRecorder>(journal, "runner");
    // Awake and OnEnable run inside AddComponent; Start is missing because no frame has run since.
    EXPECT_THAT(journal, ElementsAre("runner.Awake", "runner.OnEnable"));
    // "Home" was requested first, so it is the active scene and receives new nodes.
    EXPECT_EQ(runner.scene(), engine.scenes().GetLoaded("Home"));
    EXPECT_EQ(Scenes::Find("MainThreadRunner"), &runner);

    Handle<Node> requester(Scenes::CreateKeptNode("APIRequester"));
    Scenes::Unload("Home");
    // The runner goes with "Home", so its reference is dead from here on, while the kept node
    // survives. "Overlay", the next loaded scene, becomes the active one.
    StepFrames(1);
    EXPECT_EQ(Scenes::Find("MainThreadRunner"), nullptr);
    EXPECT_TRUE(requester.alive());
    EXPECT_EQ(engine.scenes().activeScene(), engine.scenes().GetLoaded("Overlay"));
    EXPECT_EQ(Scenes::CreateNode("next").scene(), engine.scenes().GetLoaded("Overlay"));
}

TEST_F(SceneTest, FindsObjectsOverLoadedScenesActiveOnlyUnlessAsked)
{
    Scenes::LoadAdditive("Home");
    Scenes::LoadAdditive("Overlay");
    StepFrames(1);
    // Both markers match; the one from the scene loaded first is returned.
    EXPECT_EQ(FindObjectOfType<Marker>()->tag, "home");
    Scenes::Find("Home/title")->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Marker>()->tag, "overlay");
    // Only the root is switched off, yet the marker on its child is no longer found: the search
    // looks at activity through the whole hierarchy.
    Scenes::Find("Overlay")->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_TRUE(FindObjectsOfType<Marker>().empty());

    std::vector<std::string> tags;
    for (Marker* marker : FindObjectsOfType<Marker>(true))
        tags.push_back(marker->tag);
    // Passing true takes in inactive objects and still keeps the order in which the scenes were
    // loaded.
    EXPECT_THAT(tags, ElementsAre("home", "overlay"));
    EXPECT_EQ(FindObjectOfType<Marker>(true)->tag, "home");
}

TEST_F(SceneTest, FindResolvesPathsFromTheSceneRoot)
{
    LoadScene("Search", [](Node& root) {
        Node& home = root.AddChild("home");
        home.AddChild("listenButton");
        home.AddChild("hidden").SetActive(false);
    });
    ASSERT_NE(Scenes::Find("Search/home/listenButton"), nullptr);
    EXPECT_EQ(Scenes::Find("Search/home/listenButton")->path(), "Search/home/listenButton");
    // Find resolves a path whether or not the node is active, unlike FindByName below.
    EXPECT_NE(Scenes::Find("Search/home/hidden"), nullptr);
    // The first path segment is the scene's root node, which bears the scene's name.
    EXPECT_EQ(Scenes::Find("Search"), engine.scenes().GetLoaded("Search")->roots()[0]);
    // Paths must match in full from the root: "home" alone fails although such a node exists
    // deeper down, and a doubled slash is not skipped.
    for (const char* missing : { "Search/home/nothing", "Search//home", "Other/home", "", "home" })
        EXPECT_EQ(Scenes::Find(missing), nullptr) << missing;

    EXPECT_EQ(Scenes::FindByName("listenButton"), Scenes::Find("Search/home/listenButton"));
    EXPECT_EQ(Scenes::FindByName("hidden"), nullptr); // inactive
    EXPECT_EQ(Scenes::FindByName("nothing"), nullptr);
}

TEST_F(SceneTest, AwaitingALoadFromATaskAndARoutine)
{
    std::vector<std::string> seen;
    // Spawn runs the task at once up to its co_await, so the "Home" request is queued before
    // LoadScene adds "Boot", and one frame serves both.
    Spawn([](std::vector<std::string>& out) -> Task<void> {
        co_await Scenes::LoadAdditive("Home");
        out.push_back("task sees " + FindObjectOfType<Marker>()->tag);
    }(seen));

    struct Loader : Component {
        std::vector<std::string>* out { nullptr };
        // Start, not Awake, begins the routine: the builder sets out only after AddComponent has
        // returned.
        void Start() override { StartRoutine(Load()); }
        Routine Load()
        {
            co_await Scenes::LoadAdditive("Overlay");
            out->push_back(
                std::string("routine sees overlay: ") + (Scenes::IsLoaded("Overlay") ? "yes" : "no"));
        }
    };
    LoadScene("Boot", [&seen](Node& root) { root.AddComponent<Loader>().out = &seen; });
    // The "Overlay" request was made during this frame, after its requests had been carried out,
    // so the routine's line comes one step later.
    EXPECT_THAT(seen, ElementsAre("task sees home"));
    StepFrames(1);
    EXPECT_THAT(seen, ElementsAre("task sees home", "routine sees overlay: yes"));
}

TEST_F(SceneTest, AwaitingAFailedLoadRaisesItsError)
{
    Scenes::Register("Broken", [](Node&) { throw std::runtime_error("no design"); });
    std::string error;
    Spawn([](std::string& out) -> Task<void> {
        try {
            // The builder's exception comes out of the co_await with its own type, so a plain
            // catch around the load is enough to handle it.
            co_await Scenes::LoadAdditive("Broken");
        } catch (const std::runtime_error& e) {
            out = e.what();
        }
    }(error));
    StepFrames(1);
    EXPECT_EQ(error, "no design");
}

TEST_F(SceneTest, ScenesRequestedDuringALoadWaitAFrame)
{
    struct LoadsForeground : Component {
        // Runs while the load of "First" is being carried out. The request joins the next frame's
        // work instead of building one scene in the middle of another.
        void Awake() override { Scenes::LoadAdditive("Overlay"); }
    };
    LoadScene("First", [](Node& root) { root.AddComponent<LoadsForeground>(); });
    EXPECT_FALSE(Scenes::IsLoaded("Overlay"));
    StepFrames(1);
    EXPECT_TRUE(Scenes::IsLoaded("Overlay"));
}

TEST_F(SceneTest, UnloadingRunsTheHooksOfEveryComponent)
{
    LoadScene("Screen", [this](Node& root) {
        root.AddComponent<HookRecorder>(journal, "root");
        root.AddChild("child").AddComponent<HookRecorder>(journal, "child");
    });
    journal.clear();
    LogCapture log;
    Scenes::Unload("Screen");
    // Queued while the scene is still loaded. When its turn comes the first unload has already
    // removed the scene, so it logs a warning and runs no hooks twice.
    Scenes::Unload("Screen");
    StepFrames(1);
    // The whole tree is disabled before any of it is destroyed, parent before child in both
    // passes, so OnDestroy runs when no component of the scene is enabled any more.
    EXPECT_THAT(
        journal, ElementsAre("root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Screen\" is not loaded"));
}

// Uses no fixture, because the engine has to be destroyed inside the test. The journal is declared
// outside the block so that hooks run by the engine's destructor can still write to it.
TEST(EngineShutdown, RunsTheFinalHooksOfLoadedAndKeptNodes)
{
    Journal journal;
    {
        Engine engine;
        Scenes::Register("Screen", [&journal](Node& root) {
            root.AddComponent<HookRecorder>(journal, "screen");
            root.AddChild("kept").AddComponent<HookRecorder>(journal, "kept");
        });
        Scenes::LoadAdditive("Screen");
        engine.Step(kFrame);
        Scenes::KeepAcrossScenes(*Scenes::Find("Screen/kept"));
        // Drops the hooks from loading, so only those of the shutdown are compared.
        journal.clear();
    }
    // The loaded scene is taken down completely before the kept node is disabled.
    EXPECT_THAT(
        journal, ElementsAre("screen.OnDisable", "screen.OnDestroy", "kept.OnDisable", "kept.OnDestroy"));
    EXPECT_EQ(Engine::TryCurrent(), nullptr);
}

} // namespace
