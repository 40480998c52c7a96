#include "app/App.h"

#include "app/base/ApplicationQuitHandler.h"
#include "app/core/MainScreen.h"
#include "app/screens/ScreenDataAssets.h"
#include "app/screens/Screens.h"

#include "platform/audio/CurrentMicrophone.h"

#include "engine/Log.h"

#include <exception>

namespace quorin {

App::App(PlatformServices services, std::shared_ptr<engine::Clock> clock, AppConfig config)
    : m_services(std::move(services))
    , m_config(config)
    , m_engine(std::move(clock))
{
    // Before the manager's contexts can be made, by Start or by a test.
    RegisterScreenDataAssets();
}

App::~App()
{
    // Runs while all members still exist, so the handlers can reach the scenes and the services.
    End();
    if (m_installedMicrophone)
        platform::SetCurrentMicrophone(nullptr);
}

void App::Start()
{
    if (m_services.microphone) {
        platform::SetCurrentMicrophone(m_services.microphone);
        m_installedMicrophone = true;
    }
    m_engine.scenes().Register(std::string(mainSceneName), BuildMainScreen);
    RegisterScreens(m_engine.scenes());
    m_engine.scenes().LoadAdditive(std::string(firstSceneName));
}

std::int64_t App::Run(const std::function<bool()>& shouldStop, std::optional<std::int64_t> maxFrames)
{
    // Frames are counted from here, not from zero: if the engine stands at 300 and `maxFrames` is
    // 120, the run stops at 420 and returns 120.
    const std::int64_t framesBefore = m_engine.time().frameCount();
    auto framesRun = [&] { return m_engine.time().frameCount() - framesBefore; };
    m_engine.Run(m_config.framesPerSecond,
        [&] { return quitRequested() || shouldStop() || (maxFrames && framesRun() >= *maxFrames); });
    return framesRun();
}

void App::End()
{
    if (m_ended)
        return;
    // Set before the handlers run, so a handler that leads back to End does not start a second
    // round.
    m_ended = true;
    for (ApplicationQuitHandler* handler :
        m_engine.scenes().FindObjectsOfType<ApplicationQuitHandler>(true)) {
        // Caught per handler, so one that throws does not keep the rest from being told.
        try {
            handler->OnApplicationQuit();
        } catch (const std::exception& error) {
            engine::LogError(std::string("a quit handler failed: ") + error.what());
        }
    }
}

} // namespace quorin
