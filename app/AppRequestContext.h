#pragma once

#include "app/net/RequestContext.h"

namespace quorin {

class NetworkController;

// The request pipeline's view of the running app: the locale and the stored
// session from the app's core, the session recovery from the network
// controller, the account's logout, and the device values.
class AppRequestContext final : public RequestContext {
public:
    explicit AppRequestContext(NetworkController& network)
        : m_network(network)
    {
    }

    std::string CurrentLocale() override;
    std::string RecognitionSessionId() override;
    void RemoveRecognitionSession() override;
    engine::Task<void> InitializeSession() override;
    engine::Task<bool> GetRecognitionSession() override;
    bool& GettingNewRecognition() override;
    void OnErrorSessionReload(std::shared_ptr<APIRequest> copy, ResendCallback done) override;
    void LoggedOutByError() override;
    std::string DeviceIdentifier() override;
    std::string ApplicationVersion() override;

private:
    NetworkController& m_network;
};

} // namespace quorin
