#include "app/core/QuorinManagerAccess.h"

#include "app/api/NetworkController.h"
#include "app/base/ChangeContextSubject.h"
#include "app/base/PopUpsController.h"
#include "app/base/ScreenNames.h"
#include "app/base/Services.h"
#include "app/core/QuorinManager.h"
#include "app/net/Cache.h"
#include "app/search/RecordAudio.h"
#include "app/ui/widgets/BottomBarController.h"

#include "engine/Log.h"
#include "engine/Scenes.h"
#include "engine/WaitSeconds.h"
#include "engine/input/InputRouter.h"

#include <exception>

namespace quorin {
namespace {

constexpr std::string_view developerUnlockKey = "tl";
constexpr std::string_view tutorialSeenKey = "TutorialSeen";

} // namespace

void QuorinManagerAccess::Start()
{
    PlatformServices& services = Services::Current();
    // Making the manager starts NetworkController::Initialize, so the cache is readied before
    // Instance() is read.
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
    // Started after access and the listener are in place, so that the change to the first screen
    // is broadcast too.
    StartRoutine(initializeMenus());

    PrimeMicrophone();
    services.systemServices->SetKeepScreenAwake(true);
}

void QuorinManagerAccess::Update()
{
    const engine::InputRouter* input = engine::InputRouter::TryCurrent();
    if (input && input->backKeyDown() && _manager)
        _manager->Back();
}

void QuorinManagerAccess::PrimeMicrophone()
{
    // A device that is missing or refused costs the app nothing here; the
    // search reports it when the user asks to listen.
    try {
        Audio::RecordAudio::Record();
        Audio::RecordAudio::AbortRecording();
    } catch (const std::exception& error) {
        engine::LogWarning(std::string("the microphone could not be opened at start-up: ") + error.what());
    }
}

engine::Routine QuorinManagerAccess::initializeMenus()
{
    // There is no time limit: without a session no first screen opens here. A session that arrives
    // after 1.2 seconds is noticed at about 1.5, the third look after a wait.
    while (!NetworkController::isRSInitialized) {
        co_await engine::WaitSeconds { sessionPollSeconds };
        engine::LogInfo("Waiting for initialization");
    }

    QuorinManager& manager = *_manager;
    platform::Preferences& preferences = *Services::Current().preferences;
    // Only the key's presence counts. On a first run "Tutorial" stays and the key is written; on
    // the next run HasKey is true and "Descubre" opens. A preset name other than "Tutorial" also
    // becomes "Descubre".
    if (manager.firstContext != "Tutorial" || preferences.HasKey(tutorialSeenKey))
        manager.firstContext = "Descubre";
    else
        preferences.SetInt(tutorialSeenKey, 1);
    manager.ChangeContext(manager.firstContext);

    while (!manager.bottom_bar.alive())
        co_await engine::WaitSeconds { bottomBarPollSeconds };
    if (manager.firstContext != "Descubre")
        manager.bottom_bar->Hide();

    // Joined last, so network errors raised before this point do not reach the hub by this route.
    manager.network_controller->onError.Add([hub = manager.popUps_controller.get()](double code,
                                                std::string message) { hub->onError.Invoke(code, message); });
    _startUpDone = true;
}

} // namespace quorin
