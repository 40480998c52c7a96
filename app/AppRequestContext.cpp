#include "app/AppRequestContext.h"

#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/PopUpsController.h"
#include "app/base/Services.h"
#include "app/core/ContextsController.h"
#include "app/core/QuorinManager.h"
#include "app/l10n/TranslationManager.h"

#include <stdexcept>

namespace quorin {

QuorinManager& AppRequestContext::RunningManager()
{
    if (!QuorinManager::HasInstance())
        throw std::logic_error("the app's manager is gone: the request has nobody to report to");
    return QuorinManager::Instance();
}

std::string AppRequestContext::CurrentLocale()
{
    return TranslationManager::getCurrentLocale();
}

std::string AppRequestContext::RecognitionSessionId()
{
    return EnvironmentDataManager::getRecognitionSessionID();
}

void AppRequestContext::RemoveRecognitionSession()
{
    EnvironmentDataManager::removeRecognitionSession();
}

engine::Task<void> AppRequestContext::InitializeSession()
{
    co_await RunningManager().network_controller->Initialize();
}

engine::Task<bool> AppRequestContext::GetRecognitionSession()
{
    return RunningManager().network_controller->GetRecognitionSession();
}

bool& AppRequestContext::GettingNewRecognition()
{
    return RunningManager().network_controller->gettingNewRecognition;
}

bool AppRequestContext::SwitchingService()
{
    return RunningManager().network_controller->switchingService;
}

void AppRequestContext::OnErrorSessionReload(std::shared_ptr<APIRequest> copy, ResendCallback done)
{
    RunningManager().network_controller->OnErrorSessionReload(std::move(copy), std::move(done));
}

void AppRequestContext::LoggedOutByError()
{
    QuorinManager& manager = RunningManager();
    const bool wasLoggedIn = EnvironmentDataManager::isUserLoggedIn();
    if (wasLoggedIn)
        manager.popUps_controller->openPopUp.Invoke(PopUpType::LoggedOutByError);
    manager.profile_controller->ClearUserData();
    // A screen of the account that is gone would go on showing it.
    const Context* current = manager.contexts_controller->GetCurrent();
    const std::string screen = current ? current->getContextName() : "";
    if (wasLoggedIn && (screen == "Profile" || screen == "EditProfile"))
        manager.ChangeContext("Guest");
}

std::string AppRequestContext::DeviceIdentifier()
{
    return Services::Current().deviceInfo.deviceUniqueIdentifier;
}

std::string AppRequestContext::ApplicationVersion()
{
    return Services::Current().deviceInfo.version;
}

} // namespace quorin
