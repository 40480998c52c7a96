#pragma once

#include "platform/PushBackend.h"

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// What a push message says to the user: its title (the message's "title",
// else the app's name) and its text (its "text", else "body", else its
// first value).
struct PushNotice {
    std::string title;
    std::string text;

    bool operator==(const PushNotice&) const = default;
};

// Registers with the push messaging backend once per start, a second after
// its first frame, keeps the installation's registration token for the
// developer screen and writes every message it receives to the developer
// log; the message is also shown (onNotice) to whoever shows it.
class NotificationManager final : public engine::Component {
public:
    static constexpr double initializeDelaySeconds = 1.0;
    static constexpr std::string_view defaultNoticeTitle { "Quorin" };

    // The backend's handle, once it reported itself available.
    std::optional<platform::PushApp> app;

    // The latest registration token; empty until one arrived. The backend
    // may deliver it on any thread, so it is read and written under a lock.
    static std::string tokenReceived();
    // Reserved: never written after the start.
    static std::string messageReceived();

    // Raised on the main thread for every message received.
    static inline engine::Event<PushNotice> onNotice;
    static PushNotice NoticeOf(const platform::PushMessage& message);

    engine::Routine InitializeNotifications();
    static void OnTokenReceived(platform::PushBackend& sender, const std::string& token);
    static void OnMessageReceived(platform::PushBackend& sender, const platform::PushMessage& message);

protected:
    void Start() override;
};

} // namespace quorin
