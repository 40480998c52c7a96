#include "app/accounts/LoginAccess.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/CheckProfileFields.h"
#include "app/accounts/Encrypter.h"
#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"
#include "app/net/RequestFailed.h"

#include "engine/Log.h"
#include "engine/Spawn.h"

#include <memory>

namespace quorin {
namespace {

constexpr int tooManyRequestsCode = 429;

void Show(engine::Handle<engine::Node>& node, bool shown)
{
    if (engine::Node* target = node.getIfAlive())
        target->SetActive(shown);
}

} // namespace

void LoginAccess::HideErrors()
{
    Show(emailMissing, false);
    Show(emailMalformed, false);
    Show(emailUnknown, false);
    Show(passwordMissing, false);
    Show(errorMessage, false);
    Show(tooManyAttempts, false);
}

void LoginAccess::Refused(bool throttled)
{
    Show(throttled ? tooManyAttempts : errorMessage, true);
    _password.clear();
    if (engine::InputField* field = passwordField.getIfAlive())
        field->SetTextWithoutNotify("");
}

void LoginAccess::LogIn()
{
    // A second tap while the first login is on its way would log in twice.
    if (_busy)
        return;
    HideErrors();
    bool valid = true;
    if (_email.empty()) {
        Show(emailMissing, true);
        valid = false;
    } else if (!CheckProfileFields::IsEmailFormatValid(_email)) {
        Show(emailMalformed, true);
        valid = false;
    }
    if (_password.empty()) {
        Show(passwordMissing, true);
        valid = false;
    }
    if (!valid) {
        if (_email.empty() || _password.empty())
            engine::LogError("ERROR NULL");
        return;
    }
    engine::Spawn(LogInAsync(this));
}

engine::Task<void> LoginAccess::LogInAsync(engine::Handle<LoginAccess> self)
{
    self->_busy = true;
    AccountsHost& host = AccountsHost::Current();
    const std::string email = self->_email;
    const std::string digest = Encrypter::SHA1_Encrypt_String(self->_password);
    bool loggedIn = false;
    // What the service said, to tell a throttled login from a wrong password.
    auto throttled = std::make_shared<bool>(false);
    NetworkController& network = host.network();
    const engine::Subscription hearing = network.onError.Add([throttled](double code, const std::string&) {
        *throttled = *throttled || static_cast<int>(code) == tooManyRequestsCode;
    });
    bool unknown = false;
    try {
        auto lookup = network.GetExistMail(email);
        unknown = !co_await std::move(lookup);
        if (!unknown) {
            auto login = host.profile().Authenticate(email, digest, true, true);
            loggedIn = co_await std::move(login);
        }
    } catch (const RequestFailed&) {
        // The request pipeline has shown the service's reason already.
        loggedIn = false;
    }
    network.onError.Remove(hearing);
    if (unknown) {
        if (LoginAccess* screen = self.getIfAlive()) {
            screen->_busy = false;
            Show(screen->emailUnknown, true);
        }
        engine::LogError("ERROR MAIL DOESN'T EXIST");
        co_return;
    }
    if (LoginAccess* screen = self.getIfAlive()) {
        screen->_busy = false;
        if (!loggedIn) {
            screen->Refused(*throttled);
            co_return;
        }
    }
    if (loggedIn)
        host.ChangeContext("Profile");
}

} // namespace quorin
