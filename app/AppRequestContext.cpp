#include "app/AppRequestContext.h"

#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/Services.h"
#include "app/core/QuorinManager.h"
#include "app/l10n/TranslationManager.h"

namespace quorin {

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
    co_await m_network.Initialize(QuorinManager::Instance());
}

engine::Task<bool> AppRequestContext::GetRecognitionSession()
{
    return m_network.GetRecognitionSession();
}

bool& AppRequestContext::GettingNewRecognition()
{
    return m_network.gettingNewRecognition;
}

void AppRequestContext::OnErrorSessionReload(std::shared_ptr<APIRequest> copy, ResendCallback done)
{
    m_network.OnErrorSessionReload(std::move(copy), std::move(done));
}

void AppRequestContext::LoggedOutByError()
{
    QuorinManager& manager = QuorinManager::Instance();
    if (EnvironmentDataManager::isUserLoggedIn())
        manager.popUps_controller->openPopUp.Invoke(PopUpType::LoggedOutByError);
    manager.profile_controller->ClearUserData();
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
