/*
 * Covers plain singletons, built on first use and kept until DestroyInstance, and component
 * singletons, which sit on a node in a loaded scene. The plain ones are static and outlive a test,
 * so the tests that build one destroy it again. The component tests share a fixture that owns an
 * engine with a manual clock and steps it, so that loading, unloading and destruction can take
 * effect before the next check.
 */
#include "app/base/GlobalSceneSingleton.h"
#include "app/base/GlobalSingleton.h"
#include "app/base/SceneSingleton.h"
#include "app/base/Singleton.h"

#include "support/ScopedLogRecorder.h"

#include "engine/Engine.h"
#include "engine/ManualClock.h"
#include "engine/Scenes.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class Counted final : public quorin::Singleton<Counted> {
public:
    // A plain int is enough as long as the singleton lets one thread build the instance. The test
    // reads it after joining the threads.
    static inline int made = 0;

private:
    // Without this friendship the base could not call the private constructor, and the class would
    // be refused like Unreachable.
    friend class quorin::Singleton<Counted>;
    Counted() { ++made; }
};

// A public constructor lets anyone make more: refused.
class OpenToAll final : public quorin::Singleton<OpenToAll> {
public:
    OpenToAll() = default;
};

// A private constructor the base may not call.
class Unreachable final : public quorin::Singleton<Unreachable> {
    Unreachable() = default;
};

// Asks for its instance while that instance is still being built. A simple lock would wait for
// itself here, so the base has to notice the nested call.
class SelfReading final : public quorin::Singleton<SelfReading> {
private:
    friend class quorin::Singleton<SelfReading>;
    SelfReading() { Instance(); }
};

// The default of 7 tells a new instance from the one the test has changed to 9.
struct Plain {
    int value { 7 };
};

class Service final : public quorin::SceneSingleton<Service> { };
class KeptService final : public quorin::GlobalSceneSingleton<KeptService> { };

TEST(Singleton, IsMadeOnceOnFirstUseEvenFromManyThreads)
{
    Counted::DestroyInstance();
    Counted::made = 0;
    // Sized before the threads start, because they hold references to its elements and growth
    // would leave those dangling. Each thread writes its own element, so no lock is needed.
    std::vector<Counted*> seen(8);
    std::vector<std::thread> threads;
    for (auto& slot : seen)
        threads.emplace_back([&slot] { slot = &Counted::Instance(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(Counted::made, 1);
    for (Counted* instance : seen)
        EXPECT_EQ(instance, seen.front());

    Counted::DestroyInstance();
    EXPECT_FALSE(Counted::HasInstance());
    // Destroying is not final: the next use builds a second instance.
    Counted::Instance();
    EXPECT_EQ(Counted::made, 2);
    Counted::DestroyInstance();
}

TEST(Singleton, AClassWithoutAPrivateConstructorItCanUseIsRefused)
{
    testing_support::ScopedLogRecorder log;
    EXPECT_THROW(OpenToAll::Instance(), std::logic_error);
    EXPECT_TRUE(log.recorder().Contains(
        engine::LogLevel::Error, "A private or protected constructor is missing for 'OpenToAll'."));
    EXPECT_THROW(Unreachable::Instance(), std::logic_error);
    EXPECT_TRUE(log.recorder().Contains(
        engine::LogLevel::Error, "A private or protected constructor is missing for 'Unreachable'."));
    // A refused class leaves nothing behind that a later call could take for an instance.
    EXPECT_FALSE(OpenToAll::HasInstance());
}

TEST(Singleton, AConstructorThatReadsItsOwnInstanceFailsInsteadOfHanging)
{
    EXPECT_THROW(SelfReading::Instance(), std::logic_error);
    EXPECT_FALSE(SelfReading::HasInstance());
}

TEST(GlobalSingleton, MakesOnePlainInstance)
{
    quorin::GlobalSingleton<Plain>::Instance().value = 9;
    EXPECT_EQ(quorin::GlobalSingleton<Plain>::Instance().value, 9);
    quorin::GlobalSingleton<Plain>::DestroyInstance();
    EXPECT_EQ(quorin::GlobalSingleton<Plain>::Instance().value, 7);
    quorin::GlobalSingleton<Plain>::DestroyInstance();
}

class ComponentSingleton : public ::testing::Test {
protected:
    // Registers the builder, requests the scene and runs one frame, so the scene is in place on
    // return. The default builder leaves it empty.
    void LoadScene(
        const std::string& name, engine::SceneBuilder builder = [](engine::Node&) {})
    {
        engine::Scenes::Register(name, std::move(builder));
        engine::Scenes::LoadAdditive(name);
        engine.Step(1.0 / 60);
    }

    // Declared before the engine and so destroyed after it, which lets it record whatever the
    // engine logs during its life.
    testing_support::ScopedLogRecorder log;
    engine::Engine engine { std::make_shared<engine::ManualClock>() };
};

TEST_F(ComponentSingleton, FindsTheOneInTheScenesFirst)
{
    Service* placed = nullptr;
    LoadScene("Main", [&](engine::Node& root) { placed = &root.AddChild("placed").AddComponent<Service>(); });
    EXPECT_EQ(Service::Instance(), placed);
}

TEST_F(ComponentSingleton, MakesANodeNamedAfterItsTypeAndLooksAgainOnceItIsDestroyed)
{
    LoadScene("Main");
    Service* made = Service::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->node().name(), "Service");
    EXPECT_EQ(Service::Instance(), made);

    made->node().Destroy();
    // Gives the destruction a frame to finish before the singleton is asked for again.
    engine.Step(1.0 / 60);
    Service* again = Service::Instance();
    ASSERT_NE(again, nullptr);
    // Counts the objects instead of comparing pointers, since the new one may get the address of
    // the old.
    EXPECT_EQ(engine.scenes().FindObjectsOfType<Service>().size(), 1u);
}

TEST_F(ComponentSingleton, WithNoSceneToHoldItTheFailureIsLoggedAndNothingGiven)
{
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Error, "no scene is loaded"));
}

TEST_F(ComponentSingleton, AGlobalOneSurvivesTheUnloadOfEveryScene)
{
    LoadScene("Main");
    KeptService& kept = KeptService::Instance();
    // If the unload destroyed the component, the reference would dangle without a sign. The handle
    // can tell.
    engine::Handle<KeptService> handle(kept);
    engine::Scenes::Unload("Main");
    engine.Step(1.0 / 60);
    EXPECT_TRUE(handle.alive());
    EXPECT_EQ(&KeptService::Instance(), &kept);
}

} // namespace
