#pragma once

#include "app/App.h"
#include "app/InProcessService.h"
#include "app/core/QuorinManager.h"

#include "platform/AnalyticsRecorder.h"
#include "platform/DevLog.h"
#include "platform/DevLogRecorder.h"
#include "platform/PreferencesMemoryStore.h"
#include "platform/PushRecorder.h"
#include "platform/SystemServicesRecorder.h"
#include "platform/audio/FeederMicrophone.h"
#include "platform/render/OffscreenRenderer.h"

#include "engine/ManualClock.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputRouter.h"

#include "support/TempFolder.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace apptest {

struct TestAppOptions {
    // The preferences the app finds when it starts (those of an earlier run,
    // for a restart).
    platform::PreferenceMap preferences;
    std::string systemLanguage { "English" };
    // Register the scenes and ask for the first one, as the program does.
    bool start { true };
    // The real service library in-process, on the wall clock below; without
    // it requests fail for want of a connection.
    bool service { true };
    // The data directory of an earlier run, for a restart; a fresh temporary
    // one by default.
    std::optional<std::filesystem::path> dataDirectory;
    // Demo soundtracks of this length, fingerprinted, for tests that
    // recognise audio; 0 leaves them out.
    double soundtrackSeconds { 0.0 };
    // The service's clock also moves with the engine's real time, so that
    // the playback times recognition reports follow the simulated run.
    bool serviceOnEngineClock { false };
    // Push messages through the local backend from the in-process service,
    // as the program wires it; otherwise the recorder, which the test drives.
    bool localPush { false };
};

// The whole app, headless, on doubles: in-memory preferences, a temporary
// data directory, recorders for the system services, analytics and the
// developer log, a feeder microphone, the engine on a manual clock and a
// wall clock that moves only when told. Tests drive it frame by frame and
// through the input router, as a user would.
class TestApp {
public:
    static constexpr double frameSeconds = 1.0 / 60;

    explicit TestApp(TestAppOptions options = {});
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    // Runs frames of 1/60 s for `seconds` (at least one frame), stopping
    // after a frame in which the app asked to quit; the app then ends.
    void Run(double seconds);
    void RunFrames(int frames);
    // Runs frames until `condition` holds or `maxSeconds` have passed;
    // whether it held.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

    // The start-up routine waits for a recognition session; this hands it
    // one the way the network controller does once it has one.
    void GiveRecognitionSession();
    // Runs until the first screen is open, giving the start-up its session
    // when there is no service to get one from.
    void StartUp();

    // A user's gestures, on nodes named by path from a scene root. A tap
    // lands on whatever is on top at the node's centre; Drag and Type run
    // the frames they take.
    void Tap(std::string_view path) { m_driver.Tap(path); }
    // A node that shares its path with others (a list's entries).
    void Tap(engine::Node& node) { m_driver.Tap(node); }
    void Drag(std::string_view path, float dx, float dy, double seconds = 0.25)
    {
        m_driver.Drag(path, dx, dy, seconds);
    }
    void Type(std::string_view path, std::string_view text) { m_driver.Type(path, text); }
    // The platform's back key; the app reads it on the next frame.
    void PressBack() { m_driver.Back(); }
    // What the label at `path` reads, without markup; std::runtime_error
    // when there is no label there.
    std::string TextOf(std::string_view path) const;

    // The loaded scenes drawn as they stand, at one pixel per canvas unit.
    platform::OffscreenRenderer& Render();
    void Screenshot(const std::filesystem::path& file) { Render().SavePng(file); }

    // Nodes by their names from a scene root ("Foreground/bottomBar").
    engine::Node* Find(std::string_view path) const;
    // The node exists and is active with all its parents.
    bool IsShown(std::string_view path) const;
    bool IsLoaded(std::string_view sceneName) const;

    quorin::QuorinManager& manager() { return quorin::QuorinManager::Instance(); }
    // The name of the current screen, "" before the first one.
    std::string currentScreen() const;
    bool quitRequested() const { return m_app->quitRequested(); }
    bool ended() const { return m_ended; }

    quorin::App& app() { return *m_app; }
    engine::Engine& engine() { return m_app->engine(); }
    engine::ManualClock& clock() { return *m_clock; }
    platform::PreferencesMemoryStore& preferences() { return *m_preferences; }
    platform::SystemServicesRecorder& system() { return *m_system; }
    platform::AnalyticsRecorder& analytics() { return *m_analytics; }
    platform::DevLogRecorder& log() { return *m_log; }
    platform::FeederMicrophone& microphone() { return *m_microphone; }
    // Without TestAppOptions::localPush.
    platform::PushRecorder& push() { return *m_push; }
    // Only with TestAppOptions::service.
    InProcessService& service() { return *m_service; }
    const std::filesystem::path& dataDirectory() const { return m_dataDirectory; }

    // The wall clock the app reads (session ages); starts at a fixed moment.
    std::chrono::system_clock::time_point wallClock {
        std::chrono::sys_days { std::chrono::year { 2024 } / 5 / 1 } + std::chrono::hours(10)
    };
    std::int64_t WallClockSeconds() const
    {
        return std::chrono::duration_cast<std::chrono::seconds>(wallClock.time_since_epoch()).count();
    }

private:
    void EndIfQuit();

    // Declared first: the app logs and writes here until it is gone.
    testing_support::TempFolder m_folder;
    std::filesystem::path m_dataDirectory;
    std::shared_ptr<platform::DevLogRecorder> m_log { std::make_shared<platform::DevLogRecorder>() };
    platform::DevLog m_devLog;
    std::shared_ptr<engine::ManualClock> m_clock { std::make_shared<engine::ManualClock>() };
    std::shared_ptr<platform::SystemServicesRecorder> m_system {
        std::make_shared<platform::SystemServicesRecorder>()
    };
    std::shared_ptr<platform::AnalyticsRecorder> m_analytics {
        std::make_shared<platform::AnalyticsRecorder>()
    };
    std::shared_ptr<platform::FeederMicrophone> m_microphone {
        std::make_shared<platform::FeederMicrophone>()
    };
    std::shared_ptr<platform::PushRecorder> m_push { std::make_shared<platform::PushRecorder>() };
    platform::PreferencesMemoryStore* m_preferences { nullptr };
    engine::InputRouter m_input;
    // Outlives the app, whose last frames may still send.
    std::unique_ptr<InProcessService> m_service;
    std::unique_ptr<quorin::App> m_app;
    std::unique_ptr<platform::OffscreenRenderer> m_renderer;
    engine::InputDriver m_driver { m_input, { frameSeconds, [this](double) { RunFrames(1); } } };
    bool m_ended { false };
};

} // namespace apptest
