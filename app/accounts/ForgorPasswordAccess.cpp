#include "app/accounts/ForgorPasswordAccess.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/CheckProfileFields.h"
#include "app/api/NetworkController.h"

#include "engine/Spawn.h"

namespace quorin {

void ForgorPasswordAccess::SendForgotPassword()
{
    const engine::InputField* field = emailField.getIfAlive();
    const std::string address = field ? field->text() : std::string();
    const bool wellFormed = CheckProfileFields::IsEmailFormatValid(address);
    if (engine::Node* error = emailMalformed.getIfAlive())
        error->SetActive(!wellFormed);
    if (wellFormed)
        Send(address);
}

void ForgorPasswordAccess::Send(std::string email)
{
    // One mail a tap: a second tap while the first is on its way would
    // spend the account's allowance of reset mails.
    if (_busy)
        return;
    engine::Spawn(SendAsync(this, std::move(email)));
}

engine::Task<void> ForgorPasswordAccess::SendAsync(
    engine::Handle<ForgorPasswordAccess> self, std::string email)
{
    self->_busy = true;
    // A refusal (no such account, too many mails) is on the error pop-up;
    // the address stays in the field to correct.
    const bool sent = co_await AccountsHost::Current().network().SendForgotPassword(std::move(email));
    if (ForgorPasswordAccess* screen = self.getIfAlive()) {
        screen->_busy = false;
        if (sent)
            screen->ShowMessageEmailSent();
    }
}

void ForgorPasswordAccess::ShowMessageEmailSent()
{
    if (engine::Node* message = emailSentMessageObject.getIfAlive())
        message->SetActive(true);
    if (engine::Node* send = button.getIfAlive())
        send->SetActive(false);
}

} // namespace quorin
