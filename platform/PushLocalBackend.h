#pragma once

#include "platform/Preferences.h"
#include "platform/PushBackend.h"
#include "platform/http/HttpTransport.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct PushLocalConfig {
    // The service whose mailbox holds this installation's messages, asked
    // anew before every fetch: the developer screen can switch services.
    std::function<std::string()> baseUrl;
    // Certificate authorities to trust instead of the system's.
    std::string caFile;
    // Seconds between two fetches while the service answers.
    double pollSeconds { 3.0 };
    // After failures the pause doubles up to this, in seconds, so that a
    // service that is down is not asked several times a second.
    double longestPauseSeconds { 60.0 };
};

// Our own push messaging: the registration token is 128 random bits made
// on the first start and kept in the preferences ("pushToken"); messages
// wait in the service's mailbox for that token, and the backend fetches
// them every few seconds (GET push_messages with the token in a header, and
// the id of the last message already delivered, kept under
// "pushLastMessage" so that a message is delivered once across restarts).
// Polling rather than a held connection works the same with the embedded
// service and with a separate one over HTTPS, and holds no service thread.
//
// Used from the main thread; the transport's completions arrive there, and
// so the handlers are called there. It must not outlive the preferences
// and the transport it was given.
class PushLocalBackend final : public PushBackend {
public:
    static constexpr std::string_view tokenKey { "pushToken" };
    static constexpr std::string_view cursorKey { "pushLastMessage" };
    static constexpr std::string_view tokenHeader { "push_token" };

    PushLocalBackend(Preferences& preferences, HttpTransport& transport, PushLocalConfig config);
    ~PushLocalBackend() override;
    PushLocalBackend(const PushLocalBackend&) = delete;
    PushLocalBackend& operator=(const PushLocalBackend&) = delete;

    void CheckAndFixDependencies(CheckCompletion completion) override;
    PushApp DefaultApp() const override { return { "[DEFAULT]" }; }
    // Starts the fetching; needs a running engine (the pauses are its).
    void Subscribe(TokenHandler onToken, MessageHandler onMessage) override;

    // The token kept in the preferences, made and stored first when there
    // is none (or what is there is not one).
    std::string Token();

    struct State;

private:
    Preferences& m_preferences;
    HttpTransport& m_transport;
    std::shared_ptr<State> m_state;
};

} // namespace platform
