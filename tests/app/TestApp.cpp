#include "app/TestApp.h"

#include "app/api/NetworkController.h"
#include "app/api/QuorinEndPoints.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/core/ContextsController.h"
#include "app/net/APIRequester.h"

#include "platform/PushLocalBackend.h"

#include "platform/audio/CurrentMicrophone.h"

#include "engine/Scenes.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace apptest {

// The temporary folder is read here, so it must already be constructed. A test that names its own
// directory can run a second app on the first one's files.
TestApp::TestApp(TestAppOptions options)
    : m_dataDirectory(options.dataDirectory.value_or(m_folder.path()))
{
    // Comes first so that what the app logs while being built is recorded.
    m_devLog.AddSink(m_log);
    m_devLog.Install();
    platform::SetCurrentMicrophone(m_microphone);

    auto preferences = std::make_unique<platform::PreferencesMemoryStore>(std::move(options.preferences));
    // Keeps a plain pointer, since the store itself moves into the app's services.
    m_preferences = preferences.get();
    platform::DeviceInfo device;
    device.deviceUniqueIdentifier = "test-device";
    device.systemLanguage = options.systemLanguage;
    quorin::PlatformServices services { platform::DataDirectory(m_dataDirectory), std::move(preferences),
        std::move(device) };
    services.systemServices = m_system;
    services.analytics = m_analytics;
    services.push = m_push;
    // What the in-app console shows, as the program logs it.
    m_devLog.AddSink(services.console);
    // The services are moved into the app here; later changes have to go through
    // m_app->services().
    m_app = std::make_unique<quorin::App>(std::move(services), m_clock);
    // The service needs the app's main-thread queue, so it comes after the app, but before Start,
    // so that the first requests find its address.
    if (options.service) {
        InProcessService::Clock serviceClock = [this] { return static_cast<double>(WallClockSeconds()); };
        // Adds the engine's time to the wall clock, so the service's time passes with the frames:
        // 1000 and 2.5 give 1002.5.
        if (options.serviceOnEngineClock)
            serviceClock = [this] { return static_cast<double>(WallClockSeconds()) + m_clock->Now(); };
        m_service = std::make_unique<InProcessService>(m_app->engine().mainThreadQueue(),
            m_dataDirectory / "service", std::move(serviceClock), options.soundtrackSeconds);
        quorin::QuorinEndPoints::SetNewBaseURL(InProcessService::baseUrl);
        if (options.localPush) {
            platform::PushLocalConfig push;
            // Looks the address up when called, so a later change of base URL is followed.
            push.baseUrl = [] { return quorin::APIRequester::Instance()._baseUrl; };
            m_app->services().push
                = std::make_shared<platform::PushLocalBackend>(*m_preferences, m_service->transport(), push);
        }
    }

    // Reads the member each time, so a test can change wallClock in the middle of a run.
    quorin::EnvironmentDataManager::SetClock([this] { return wallClock; });
    if (options.start)
        m_app->Start();
}

TestApp::~TestApp()
{
    // The renderer goes before the app, and the microphone stays in place until the app is gone.
    m_renderer.reset();
    m_app.reset();
    platform::SetCurrentMicrophone(nullptr);
}

void TestApp::Run(double seconds)
{
    // Rounds to the nearest whole frame but runs at least one. If a frame were 1/60 second, 0.5
    // would give 30 frames and 0.001 would give 1.
    RunFrames(std::max(1, static_cast<int>(std::lround(seconds / frameSeconds))));
}

void TestApp::RunFrames(int frames)
{
    for (int i = 0; i < frames && !m_ended; ++i) {
        engine().Step(frameSeconds);
        EndIfQuit();
    }
}

// Checks before each frame and once more after the last, so a condition that already holds costs
// no frame and a limit of 0 still gets one check. It can also be called after the app has ended.
bool TestApp::RunUntil(const std::function<bool()>& condition, double maxSeconds)
{
    const auto maxFrames = static_cast<int>(std::lround(maxSeconds / frameSeconds));
    for (int i = 0; i < maxFrames && !m_ended; ++i) {
        if (condition())
            return true;
        RunFrames(1);
    }
    return condition();
}

void TestApp::EndIfQuit()
{
    // Asked after each step; the flag makes sure End is called once.
    if (!m_ended && m_app->quitRequested()) {
        m_app->End();
        m_ended = true;
    }
}

void TestApp::GiveRecognitionSession()
{
    quorin::NetworkController::isRSInitialized = true;
}

void TestApp::StartUp()
{
    // With the service the network controller gets a real session itself.
    if (!m_service)
        GiveRecognitionSession();
    // The screen is checked first because manager() is of use only once there is a manager.
    // Running out of time is not reported: StartUp goes on after 5 seconds.
    RunUntil([this] { return !currentScreen().empty() && manager().bottom_bar.alive(); }, 5.0);
    // One more frame: the first screen's scene loads on the frame after it
    // is asked for.
    RunFrames(1);
}

engine::Node* TestApp::Find(std::string_view path) const
{
    return m_app->engine().scenes().Find(path);
}

platform::OffscreenRenderer& TestApp::Render()
{
    // Made on first use with the canvas size of that moment, and reused after that.
    if (!m_renderer) {
        const engine::Vec2 canvas = engine::Screen::size();
        m_renderer = std::make_unique<platform::OffscreenRenderer>(
            static_cast<int>(canvas.x), static_cast<int>(canvas.y));
    }
    m_renderer->Render();
    return *m_renderer;
}

std::string TestApp::TextOf(std::string_view path) const
{
    const engine::Node* node = Find(path);
    const engine::Text* label = node ? node->GetComponent<engine::Text>() : nullptr;
    // Throws so that a wrong path is not mistaken for an empty label.
    if (!label)
        throw std::runtime_error("no label at " + std::string(path));
    return label->plainText();
}

bool TestApp::IsShown(std::string_view path) const
{
    // A missing node counts as not shown.
    const engine::Node* node = Find(path);
    return node && node->activeInHierarchy();
}

bool TestApp::IsLoaded(std::string_view sceneName) const
{
    return m_app->engine().scenes().IsLoaded(std::string(sceneName));
}

std::string TestApp::currentScreen() const
{
    // Empty both before there is a manager and while it has no current context; StartUp waits on
    // this.
    if (!quorin::QuorinManager::HasInstance())
        return {};
    const quorin::Context* current = quorin::QuorinManager::Instance().contexts_controller->GetCurrent();
    return current ? current->getContextName() : std::string();
}

} // namespace apptest
