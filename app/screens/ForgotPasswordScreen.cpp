/*
 * Lays out the page where a user types an email address and asks for a forgotten-password message.
 * The builder adds a ForgorPasswordAccess to the root, then binds the email field, the
 * malformed-address line, the sent message and the button to its members. The component has to
 * exist before the column is described, because the bind calls take those members.
 */
#include "app/screens/AccountScreens.h"

#include "app/accounts/CheckProfileFields.h"
#include "app/accounts/ForgorPasswordAccess.h"
#include "app/screens/AccountForm.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"

namespace quorin {
namespace {

using namespace layout;

constexpr int forgotText = 67;
constexpr int explanationText = 617;
constexpr int emailText = 65;
constexpr int badFormatText = 602;
constexpr int sendText = 86;
constexpr int sentText = 85;

} // namespace

void BuildForgotPasswordScreen(engine::Node& root)
{
    StretchToParent(root);
    Build(root, Free().name("background").background(theme::background));
    auto& access = root.AddComponent<ForgorPasswordAccess>();
    // The click runs after this function has returned, so the lambda keeps its own copy of a
    // handle.
    const engine::Handle<ForgorPasswordAccess> screen(access);
    // Field expects a change callback, but typing is not passed on here as it is on the login
    // page; the component is bound to the field itself.
    const auto unchanged = [](const std::string&) {};

    // clang-format off
    Build(root, Column().name("forgot").fill().padding(accountform::barlessPadding).align(Align::Top)
            .spacing(theme::Units(1))(
        accountform::TopBar(forgotText, "Login"),
        Spacer(theme::Units(1)),
        accountform::Sentence(explanationText),
        Spacer(theme::Units(1)),
        accountform::Caption(emailText),
        accountform::Field(emailText, fieldCaps::email, unchanged, engine::InputField::ContentType::EmailAddress)
            .name("email_field").bind(access.emailField),
        accountform::ErrorLine(badFormatText).name("email_malformed").bind(access.emailMalformed),
        Spacer(theme::Units(1)),
        accountform::Sentence(sentText, theme::text::body).name("email_sent").color(theme::success).hidden()
            .bind(access.emailSentMessageObject),
        Spacer(),
        PrimaryButton(sendText).name("send_button").bind(access.button)
            .onClick([screen] { screen->SendForgotPassword(); })));
    // clang-format on
}

} // namespace quorin
