#include "app/core/QuorinManagerAccess.h"

#include "app/core/BottomBarController.h"
#include "app/core/ChangeContextSubject.h"
#include "app/core/QuorinManager.h"
#include "app/core/ScreenNames.h"
#include "app/core/Services.h"
#include "app/net/Cache.h"

#include "engine/Log.h"
#include "engine/Scenes.h"
#include "engine/WaitSeconds.h"

namespace quorin {
namespace {

constexpr std::string_view developerUnlockKey = "tl";
constexpr std::string_view tutorialSeenKey = "TutorialSeen";

} // namespace

void QuorinManagerAccess::Start()
{
    PlatformServices& services = Services::Current();
    Cache::Instance().Initialize();
    if (services.preferences->GetInt(developerUnlockKey) == consoleUnlockLevel)
        if (engine::Node* console = debugConsole.getIfAlive())
            console->SetActive(true);

    _manager = &QuorinManager::Instance();
    _manager->access = this;

    engine::Scenes::LoadAdditive(std::string(foregroundSceneName));
    onChangeContext.Add([subject = changeContextSubject] {
        if (ChangeContextSubject* alive = subject.getIfAlive())
            alive->Notify();
    });

    StopAllRoutines();
    StartRoutine(initializeMenus());

    services.systemServices->SetKeepScreenAwake(true);
}

engine::Routine QuorinManagerAccess::initializeMenus()
{
    while (!NetworkController::isRSInitialized) {
        co_await engine::WaitSeconds { sessionPollSeconds };
        engine::LogInfo("Waiting for initialization");
    }

    QuorinManager& manager = *_manager;
    platform::Preferences& preferences = *Services::Current().preferences;
    if (manager.firstContext != "Tutorial" || preferences.HasKey(tutorialSeenKey))
        manager.firstContext = "Descubre";
    else
        preferences.SetInt(tutorialSeenKey, 1);
    manager.ChangeContext(manager.firstContext);

    while (!manager.bottom_bar.alive())
        co_await engine::WaitSeconds { bottomBarPollSeconds };
    if (manager.firstContext != "Descubre")
        manager.bottom_bar->Hide();

    manager.network_controller->onError.Add([hub = manager.popUps_controller.get()](double code,
                                                std::string message) { hub->onError.Invoke(code, message); });
}

} // namespace quorin
