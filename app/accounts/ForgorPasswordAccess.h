#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <string>

namespace quorin {

// The forgotten-password screen: the service mails a link to reset the
// password of the address typed. A malformed address is refused here,
// before any request.
class ForgorPasswordAccess final : public engine::Component {
public:
    // Sends the field's address.
    void SendForgotPassword();
    // Started, not awaited.
    void Send(std::string email);
    void ShowMessageEmailSent();

    // Set by the screen design.
    engine::Handle<engine::Node> emailSentMessageObject;
    engine::Handle<engine::InputField> emailField;
    engine::Handle<engine::Node> button;
    engine::Handle<engine::Node> emailMalformed;

private:
    static engine::Task<void> SendAsync(engine::Handle<ForgorPasswordAccess> self, std::string email);
    bool _busy { false };
};

} // namespace quorin
