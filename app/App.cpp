#include "app/App.h"

#include "engine/Log.h"

namespace quorin {

App::App(PlatformServices services, std::shared_ptr<engine::Clock> clock, AppConfig config)
    : m_services(std::move(services))
    , m_config(config)
    , m_engine(std::move(clock))
{
}

void App::Start()
{
    m_engine.scenes().Register(std::string(firstSceneName), [](engine::Node&) {});
    m_engine.scenes().LoadAdditive(std::string(firstSceneName));
}

std::int64_t App::Run(const std::function<bool()>& shouldStop, std::optional<std::int64_t> maxFrames)
{
    const std::int64_t framesBefore = m_engine.time().frameCount();
    auto framesRun = [&] { return m_engine.time().frameCount() - framesBefore; };
    m_engine.Run(
        m_config.framesPerSecond, [&] { return shouldStop() || (maxFrames && framesRun() >= *maxFrames); });
    return framesRun();
}

} // namespace quorin
