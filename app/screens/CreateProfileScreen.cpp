/*
 * Builds the first step of a new account and connects its fields to the checks. Typing or leaving
 * a field calls CheckProfileFields, whose events come back through WireChecks to set the flags in
 * CreateProfileAccess and to show or hide the error lines. The terms box sets its flag directly,
 * and the next button asks CreateProfileAccess to go on. The order matters: components first, then
 * the form that fills their handles, then the country sheet, and last the listeners and the
 * country list, which use what was built.
 */
#include "app/screens/AccountScreens.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/CheckProfileFields.h"
#include "app/accounts/CreateProfileAccess.h"
#include "app/accounts/GenericDataFormGetter.h"
#include "app/accounts/ProfileController.h"
#include "app/screens/AccountForm.h"
#include "app/screens/AccountPickers.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"

namespace quorin {
namespace {

using namespace layout;
using accountform::ErrorLine;
using accountform::Field;

constexpr int createAccountText = 64;
constexpr int emailText = 65;
constexpr int passwordText = 66;
constexpr int passwordRuleText = 605;
constexpr int mismatchText = 606;
constexpr int checkFieldsText = 607;
constexpr int repeatText = 608;
constexpr int nextText = 109;
constexpr int countryText = 72;
constexpr int commsText = 74;
constexpr int acceptTermsText = 625;
constexpr int termsRefusedText = 626;
constexpr int readTermsText = 627;
// The country a new account starts in: Spain, by the ISO 3166-1 numeric
// code the service lists countries with.
constexpr int defaultCountryCode = 724;

// A check may answer when the line's node is already gone; the call then does nothing.
void SetShown(engine::Handle<engine::Node>& node, bool shown)
{
    if (engine::Node* target = node.getIfAlive())
        target->SetActive(shown);
}

// The checker's verdicts set the form's flags and its error lines.
void WireChecks(CreateProfileAccess& access, CheckProfileFields& checker, engine::InputField& repeat)
{
    // The listeners live on after this function, so they capture handles and not the references
    // passed in.
    const engine::Handle<CreateProfileAccess> form(access);
    const engine::Handle<engine::InputField> repeatField(repeat);
    checker.onEmailIncorrect.AddDesignListener([form](const std::string& message) {
        form->SetEmailStatus(false);
        // The checker supplies this message, while the other error lines have fixed texts. That is
        // why the e-mail line is built as an empty text and not with ErrorLine.
        form->emailError->text = message;
        form->emailError->node().SetActive(true);
    });
    // A check that ends after the user has typed on answers for an address
    // the field no longer holds.
    checker.onCurrentMailCorrect.AddDesignListener([form] {
        if (AccountsHost::Current().profile().userProfileCreationParams.email != form->emailField->text())
            return;
        // Reached only if the saved address equals the text in the field. If the user has added a
        // letter since, the late answer is dropped, and the false status set by typing stands
        // until the new address is checked.
        form->SetEmailStatus(true);
        form->emailError->node().SetActive(false);
    });
    checker.onPasswordCorrect.AddDesignListener([form] {
        form->SetPassword1Status(true);
        SetShown(form->passwordError, false);
    });
    checker.onPasswordIncorrect.AddDesignListener([form] {
        form->SetPassword1Status(false);
        SetShown(form->passwordError, true);
    });
    checker.onRepeatedPasswordCorrect.AddDesignListener([form] {
        form->SetPassword2Status(true);
        SetShown(form->repeatError, false);
    });
    checker.onPasswordsDifferent.AddDesignListener([form, repeatField] {
        form->SetPassword2Status(false);
        // An empty repeat field counts as not matching, yet shows no error, so the user is not
        // told off before typing there. With "abc" as the password, an empty repeat only sets the
        // status to false; "ab" also shows the line.
        SetShown(form->repeatError, !repeatField->text().empty());
    });
}

} // namespace

void BuildCreateProfileScreen(engine::Node& root)
{
    StretchToParent(root);
    Build(root, Free().name("background").background(theme::background));
    auto& checker = root.AddComponent<CheckProfileFields>();
    auto& access = root.AddComponent<CreateProfileAccess>();
    access.checker = checker;
    access.defaultCountryCode = defaultCountryCode;
    const engine::Handle<CreateProfileAccess> form(access);
    // A local is enough: the callbacks built from it share its parts and keep them alive.
    accountpickers::ListPicker country(countryText);
    // CheckBox needs a handle to fill for each box. This screen hears the switches through the
    // callbacks and reads neither handle.
    engine::Handle<engine::Toggle> comms;
    engine::Handle<engine::Toggle> terms;
    const engine::Handle<CheckProfileFields> check(checker);
    using Type = engine::InputField::ContentType;

    // clang-format off
    Build(root, Column().name("create").fill().padding(accountform::viewPadding).align(Align::Top)
            .spacing(theme::Units(1))(
        accountform::TopBar(createAccountText, "Profile"),
        Spacer(theme::Units(2)),
        Text(emailText, theme::text::bodySecondary).fillWidth(),
        Field(emailText, fieldCaps::email, [form](const std::string&) { form->SetEmailStatus(false); },
                Type::EmailAddress)
            .name("email_field").bind(access.emailField)
            .with([check](engine::Node& node) {
                // Each change only sets the status to false; the address goes to the checker when
                // editing ends, so not every letter starts a check.
                node.GetComponent<engine::InputField>()->onEndEdit.AddDesignListener(
                    [check](const std::string& text) { check->SaveEmail(text); });
            }),
        Text("", theme::text::error).name("email_error").fillWidth().hidden().bind(access.emailError),
        Spacer(theme::Units(1)),
        Text(passwordText, theme::text::bodySecondary).fillWidth(),
        Field(passwordText, fieldCaps::password, [check, form](const std::string& text) {
                    // Saved before comparing, because ComparePassword is given only the repeated
                    // text and the new password has to be in place by then. Comparing here as well
                    // as in the repeat field matters when the user goes back to change the first
                    // password: a repeat that matched before may no longer do so.
                    check->SavePassword(text);
                    check->ComparePassword(form->repeatField->text());
                }, Type::Password)
            .name("password_field"),
        ErrorLine(passwordRuleText).name("password_error").bind(access.passwordError),
        Spacer(theme::Units(1)),
        Text(repeatText, theme::text::bodySecondary).fillWidth(),
        Field(repeatText, fieldCaps::password, [check](const std::string& text) { check->ComparePassword(text); },
                Type::Password)
            .name("repeat_password_field").bind(access.repeatField),
        ErrorLine(mismatchText).name("repeat_error").bind(access.repeatError),
        Spacer(theme::Units(1)),
        Text(countryText, theme::text::bodySecondary).fillWidth(),
        country.Field().name("country_field"),
        Spacer(theme::Units(1)),
        accountform::CheckBox(commsText, comms, [check](bool agree) { check->SaveCommunications(agree); })
            .name("comms_toggle"),
        accountform::CheckBox(acceptTermsText, terms, [form](bool accepted) { form->SetTermsAccepted(accepted); })
            .name("terms_checkbox"),
        accountform::UnderCheckBoxText(TextButton(readTermsText).name("terms_button").padding(0, 0)
            .onClick([] { AccountsHost::Current().ChangeContext("TermsAndConditions"); }))
            .name("terms_link"),
        ErrorLine(termsRefusedText).name("terms_error").bind(access.termsError),
        Spacer(),
        ErrorLine(checkFieldsText).name("general_error").align(Align::Top).bind(access.generalMessageError),
        PrimaryButton(nextText).name("next_button").onClick([form] { form->ContinueNextStep(); })));
    // Built after the form so that it lies over it, and before Start, which uses the list this
    // build creates.
    Build(root, country.Sheet("country_picker"));
    // clang-format on
    WireChecks(access, checker, access.repeatField.get());
    auto& countries = root.AddComponent<CountriesDataGetter>();
    // The same constant goes to `access`, so the list and the form start from the same country. It
    // is set before Start hands the list over, so the getter has its default by then.
    countries.defaultCode = defaultCountryCode;
    countries.loadDefault = true;
    country.Start(countries, ProfileInfo::CountryCode);
}

} // namespace quorin
