/*
 * Lays out the login form and connects it to the LoginAccess component on the root. Each edit of a
 * field goes to SetEmail or SetPassword, and the button then calls LogIn, which takes no arguments
 * and so relies on what those setters were given. The error lines are bound to members of the
 * component, which must therefore be added before the form is described.
 */
#include "app/screens/AccountScreens.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/CheckProfileFields.h"
#include "app/accounts/LoginAccess.h"
#include "app/screens/AccountForm.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"

namespace quorin {
namespace {

using namespace layout;
using accountform::ErrorLine;
using accountform::Field;

constexpr int loginText = 62;
constexpr int emailText = 65;
constexpr int passwordText = 66;
// Six error texts, each with its own line in the form. The first four appear under the field they
// concern; the last two sit just above the login button, because they are about the attempt as a
// whole.
constexpr int emailMissingText = 600;
constexpr int passwordMissingText = 601;
constexpr int badFormatText = 602;
constexpr int unknownEmailText = 133;
constexpr int refusedText = 134;
constexpr int tooManyText = 618;
constexpr int forgotText = 67;

} // namespace

void BuildLoginScreen(engine::Node& root)
{
    StretchToParent(root);
    Build(root, Free().name("background").background(theme::background));
    auto& access = root.AddComponent<LoginAccess>();
    // The two field callbacks and the login click each copy this handle, since they run long after
    // the builder has returned.
    const engine::Handle<LoginAccess> login(access);
    using Type = engine::InputField::ContentType;

    // clang-format off
    Build(root, Column().name("login").fill().padding(accountform::viewPadding).align(Align::Top)
            .spacing(theme::Units(1))(
        accountform::TopBar(loginText, "Profile"),
        Spacer(theme::Units(2)),
        Text(emailText, theme::text::bodySecondary).name("email_label").fillWidth(),
        Field(emailText, fieldCaps::email, [login](const std::string& text) { login->SetEmail(text); },
                Type::EmailAddress)
            .name("email_field").bind(access.emailField),
        ErrorLine(emailMissingText).name("email_missing").bind(access.emailMissing),
        ErrorLine(badFormatText).name("email_malformed").bind(access.emailMalformed),
        ErrorLine(unknownEmailText).name("email_unknown").bind(access.emailUnknown),
        Spacer(theme::Units(1)),
        Text(passwordText, theme::text::bodySecondary).name("password_label").fillWidth(),
        Field(passwordText, fieldCaps::password, [login](const std::string& text) { login->SetPassword(text); },
                Type::Password)
            .name("password_field").bind(access.passwordField),
        ErrorLine(passwordMissingText).name("password_missing").bind(access.passwordMissing),
        TextButton(forgotText).name("forgot_password_button").padding(0, 0).alignSelf(Align::Right)
            .onClick([] { AccountsHost::Current().ChangeContext("ForgotPassword"); }),
        Spacer(),
        ErrorLine(refusedText).name("error_message").align(Align::Top).bind(access.errorMessage),
        ErrorLine(tooManyText).name("too_many_attempts").align(Align::Top).bind(access.tooManyAttempts),
        PrimaryButton(loginText).name("login_button").onClick([login] { login->LogIn(); })));
    // clang-format on
}

} // namespace quorin
