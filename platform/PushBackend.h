#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The outcome of the push backend's check of what it needs to work.
enum class PushDependencyStatus {
    Available,
    // The status before any check: unavailable, for no particular reason.
    UnavailableOther,
    // There is no service to fetch messages from.
    UnavailableNoService,
};

// The backend's handle of the installation's registration.
struct PushApp {
    std::string name;
};

struct PushMessage {
    // Who sent it, as the sender named itself.
    std::string from;
    // Key/value texts in the order the sender gave them.
    std::vector<std::pair<std::string, std::string>> data;
};

// Delivers push messages to this installation. The handlers given to
// Subscribe may be called on any thread; they must be quick and must not
// call back into the backend.
class PushBackend {
public:
    using CheckCompletion = std::function<void(PushDependencyStatus)>;
    using TokenHandler = std::function<void(PushBackend& sender, const std::string& token)>;
    using MessageHandler = std::function<void(PushBackend& sender, const PushMessage& message)>;

    virtual ~PushBackend() = default;

    // Checks, and where it can repairs, what the backend needs; `completion`
    // gets the outcome later, possibly on another thread. May throw when the
    // check cannot even start.
    virtual void CheckAndFixDependencies(CheckCompletion completion) = 0;
    virtual PushApp DefaultApp() const = 0;
    // From now on the installation's token (at once, and again whenever it
    // changes) and every message for it go to these handlers.
    virtual void Subscribe(TokenHandler onToken, MessageHandler onMessage) = 0;
};

} // namespace platform
