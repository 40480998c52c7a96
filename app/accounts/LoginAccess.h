#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/ui/InputField.h"

#include <string>

namespace quorin {

// The login screen: e-mail and password, checked before anything is sent,
// then a login with the password's digest. What is wrong shows under the
// field it concerns; a refused login keeps the e-mail and empties the
// password.
class LoginAccess final : public engine::Component {
public:
    void SetEmail(const std::string& email) { _email = email; }
    void SetPassword(const std::string& password) { _password = password; }
    // Started, not awaited.
    void LogIn();

    // Set by the screen design; the error nodes start hidden.
    engine::Handle<engine::InputField> emailField;
    engine::Handle<engine::InputField> passwordField;
    engine::Handle<engine::Node> emailMissing;
    engine::Handle<engine::Node> emailMalformed;
    engine::Handle<engine::Node> emailUnknown;
    engine::Handle<engine::Node> passwordMissing;
    engine::Handle<engine::Node> errorMessage;
    engine::Handle<engine::Node> tooManyAttempts;

private:
    static engine::Task<void> LogInAsync(engine::Handle<LoginAccess> self);
    void HideErrors();
    // `throttled`: the service refused for too many attempts, not for the
    // password.
    void Refused(bool throttled);

    std::string _email;
    std::string _password;
    bool _busy { false };
};

// The screen a user who is not logged in meets in the profile's place; its
// buttons open other screens.
class GuestAccess final : public engine::Component { };

} // namespace quorin
