#pragma once

#include "app/PlatformServices.h"

#include "engine/Clock.h"
#include "engine/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

struct AppConfig {
    // Frames per second the app aims at: the rate phone screens refresh at.
    double framesPerSecond { 60.0 };
};

// The running app: the platform services and the engine they serve. The
// program makes one on the steady clock; tests make one on a manual clock
// with doubles for the services.
class App {
public:
    // The scene the engine loads first; the app's start-up grows from it.
    static constexpr std::string_view firstSceneName = "Main";

    App(PlatformServices services, std::shared_ptr<engine::Clock> clock, AppConfig config = {});

    // Registers the scenes and asks for the first one (it loads on the next
    // frame).
    void Start();

    // Runs frames until `shouldStop` says so or `maxFrames` have run.
    // Returns the frames run.
    std::int64_t Run(
        const std::function<bool()>& shouldStop, std::optional<std::int64_t> maxFrames = std::nullopt);

    engine::Engine& engine() { return m_engine; }
    PlatformServices& services() { return m_services; }

private:
    PlatformServices m_services;
    AppConfig m_config;
    engine::Engine m_engine;
};

} // namespace quorin
