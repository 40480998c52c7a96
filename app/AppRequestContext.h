#pragma once

#include "app/net/RequestContext.h"

namespace quorin {

class QuorinManager;

// The request pipeline's view of the running app: the locale and the stored
// session from the app's state, the session recovery from the network
// controller, the account's logout, and the device values. The process
// scope keeps one for as long as the app runs.
class AppRequestContext final : public RequestContext {
public:
    std::string CurrentLocale() override;
    std::string RecognitionSessionId() override;
    void RemoveRecognitionSession() override;
    engine::Task<void> InitializeSession() override;
    engine::Task<bool> GetRecognitionSession() override;
    bool& GettingNewRecognition() override;
    bool SwitchingService() override;
    void OnErrorSessionReload(std::shared_ptr<APIRequest> copy, ResendCallback done) override;
    void LoggedOutByError() override;
    std::string DeviceIdentifier() override;
    std::string ApplicationVersion() override;

private:
    // A request that completes while the app winds down must not bring up a
    // new manager: throws std::logic_error when there is none.
    static QuorinManager& RunningManager();
};

} // namespace quorin
