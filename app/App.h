#pragma once

#include "app/MakePlatformServices.h"
#include "app/ProcessScope.h"
#include "app/core/MainScreen.h"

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
    static constexpr std::string_view firstSceneName = mainSceneName;

    App(PlatformServices services, std::shared_ptr<engine::Clock> clock, AppConfig config = {});
    // Ends the app (End) if that has not happened yet.
    ~App();

    // Installs the services' microphone, registers the scenes and asks for
    // the first one (it loads on the next frame).
    void Start();

    // Runs frames until `shouldStop` says so, the app asks to quit or
    // `maxFrames` have run. Returns the frames run.
    std::int64_t Run(
        const std::function<bool()>& shouldStop, std::optional<std::int64_t> maxFrames = std::nullopt);
    bool quitRequested() const { return m_services.systemServices->quitRequested(); }

    // The app quits: the components of the loaded scenes that want to know
    // are told, once.
    void End();

    engine::Engine& engine() { return m_engine; }
    PlatformServices& services() { return m_services; }

private:
    PlatformServices m_services;
    AppConfig m_config;
    // Between the two: the process-wide state needs the services and is
    // still reached while the engine shuts down.
    ProcessScope m_process { m_services };
    engine::Engine m_engine;
    bool m_ended { false };
    bool m_installedMicrophone { false };
};

} // namespace quorin
