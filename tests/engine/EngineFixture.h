#pragma once

#include "HookRecorder.h"

#include "engine/Engine.h"
#include "engine/ManualClock.h"
#include "engine/Node.h"
#include "engine/Scenes.h"

#include <gtest/gtest.h>

#include <memory>

namespace enginetest {

inline constexpr double kFrame = 1.0 / 60;

// An engine on a manual clock, with a helper that loads a scene built by
// the test.
class EngineFixture : public ::testing::Test {
protected:
    // Registers and loads the scene, stepping the one frame its load takes.
    engine::Node& LoadScene(const std::string& name, engine::SceneBuilder builder)
    {
        engine::Scenes::Register(name, std::move(builder));
        engine::Scenes::LoadAdditive(name);
        engine.Step(kFrame);
        engine::Scene* scene = engine.scenes().GetLoaded(name);
        EXPECT_NE(scene, nullptr) << name << " did not load";
        return scene->root(0);
    }

    void StepFrames(int frames, double seconds = kFrame)
    {
        for (int i = 0; i < frames; ++i)
            engine.Step(seconds);
    }

    // Declared before the engine: its shutdown hooks still write here.
    Journal journal;
    std::shared_ptr<engine::ManualClock> clock { std::make_shared<engine::ManualClock>() };
    engine::Engine engine { clock };
};

} // namespace enginetest
