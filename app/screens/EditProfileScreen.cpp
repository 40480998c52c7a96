/*
 * Builds the profile form, the gender picker's sheet and the password panel, and connects them to
 * an EditProfileAccess component on the root. Typing in the name fields, choosing a gender and
 * turning a birthday wheel all lead to its EnableSave, while the buttons call its other methods
 * directly. The order matters: the components come first because the tree binds into them, and the
 * birthday wheels are wired last because they come from the built form.
 */
#include "app/screens/AccountScreens.h"

#include "app/accounts/CheckProfileFields.h"
#include "app/accounts/EditProfileAccess.h"
#include "app/accounts/GenericDataFormGetter.h"
#include "app/screens/AccountForm.h"
#include "app/screens/AccountPickers.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace quorin {
namespace {

using namespace layout;
using accountform::Caption;
using accountform::ErrorLine;
using accountform::Field;

// Labels, by text ID. Several are used more than once: a field takes the same ID as its caption,
// and changePasswordText is the link on the form as well as the heading and button of the panel.
constexpr int editProfileText = 78;
constexpr int nameText = 68;
constexpr int surnameText = 69;
constexpr int emailText = 65;
constexpr int genderText = 71;
constexpr int birthdayText = 70;
constexpr int saveText = 612;
constexpr int savedText = 613;
constexpr int changePasswordText = 79;
constexpr int currentPasswordText = 80;
constexpr int newPasswordText = 81;
constexpr int repeatText = 608;
// The error lines under the three password fields, in order: current, new and repeated.
constexpr int wrongPasswordText = 87;
constexpr int passwordRuleText = 605;
constexpr int mismatchText = 606;
constexpr int deleteAccountText = 82;
constexpr int cancelText = 614;

// The password change, in a sheet over the form.
Element PasswordPanel(EditProfileAccess& access)
{
    // The click callbacks run after this function has returned, so they keep their own copy of a
    // handle instead of the reference.
    const engine::Handle<EditProfileAccess> form(access);
    // Typing a password does not enable the form's Save: the panel has its own button, which calls
    // OnChangePasswordButton.
    const auto unchanged = [](const std::string&) {};
    using Type = engine::InputField::ContentType;
    // clang-format off
    return Column().name("password_panel").fill().align(Align::Bottom).background(theme::scrim)
            .with([&access](engine::Node& node) {
                // The group sits on the full-size outer column, so it covers the scrim and the
                // sheet together.
                auto& group = node.AddComponent<engine::CanvasGroup>();
                // Taps beside the sheet stay on the panel, not on the form.
                node.AddComponent<engine::Button>();
                // Gives the form its hold on the whole panel. No starting visibility is set in
                // this function.
                access.editPasswordCanvasGroup = group;
            })(
        // On the page's own colour, so that its fields stand out as on a form.
        Column().name("sheet").fillWidth().padding(theme::safeMargin, theme::Units(2)).spacing(theme::Units(1))
                .background(theme::background)(
            Text(changePasswordText, theme::text::heading).fillWidth(),
            Spacer(theme::Units(1)),
            Caption(currentPasswordText),
            Field(currentPasswordText, fieldCaps::password, unchanged, Type::Password)
                .name("password_field").bind(access.currentPasswordField),
            ErrorLine(wrongPasswordText).name("current_password_error").bind(access.errorCurrentPassword),
            Caption(newPasswordText),
            Field(newPasswordText, fieldCaps::password, unchanged, Type::Password)
                .name("new_password_field").bind(access.newPasswordField1),
            ErrorLine(passwordRuleText).name("new_password_error").bind(access.errorFirstPassword),
            Caption(repeatText),
            Field(repeatText, fieldCaps::password, unchanged, Type::Password)
                .name("repeat_password_field").bind(access.newPasswordField2),
            ErrorLine(mismatchText).name("repeat_error").bind(access.errorSecondPassword),
            Spacer(theme::Units(1)),
            PrimaryButton(changePasswordText).name("change_password_button")
                .onClick([form] { form->OnChangePasswordButton(); }),
            TextButton(cancelText).name("cancel_button").alignSelf(Align::Center)
                .onClick([form] { form->ClosePasswordPanel(); })));
    // clang-format on
}

} // namespace

// The email is a plain text, so it can't be edited here, unlike the name, surname, gender and
// birthday. The saved message starts hidden, and its node is bound to the form along with the save
// button's.
void BuildEditProfileScreen(engine::Node& root)
{
    StretchToParent(root);
    Build(root, Free().name("background").background(theme::background));
    // Added ahead of the form component, which is given a handle to it just below.
    auto& checker = root.AddComponent<CheckProfileFields>();
    auto& access = root.AddComponent<EditProfileAccess>();
    access.checker = checker;
    // There is a single birthday error line, built with tooYoungText. The form gets both message
    // IDs, so it has the future-date text at hand as well.
    access.futureBirthdayText = accountpickers::futureBirthdayText;
    access.tooYoungText = accountpickers::tooYoungText;
    const engine::Handle<EditProfileAccess> form(access);
    // The typed text is ignored: the callback reports that an edit happened, not whether the value
    // differs from the saved one.
    const auto edited = [form](const std::string&) { form->EnableSave(); };
    // The picker is used in three steps: its field goes into the form, its sheet is built on the
    // root, and Start connects it to the gender data.
    accountpickers::ListPicker gender(genderText);

    // clang-format off
    Build(root, Column().name("edit").fill().padding(accountform::barlessPadding).align(Align::Top)
            .spacing(theme::Units(1))(
        accountform::TopBar(editProfileText, "Profile"),
        Row().name("email_row").fillWidth().spacing(theme::Units(1)).align(Align::Left)(
            Text(emailText, theme::text::bodySecondary),
            Text("", theme::text::body).name("email").grow().singleLine().bind(access.email)),
        Spacer(theme::Units(0.5f)),
        Caption(nameText),
        Field(nameText, fieldCaps::name, edited).name("name_field").bind(access.userNameField),
        Caption(surnameText),
        Field(surnameText, fieldCaps::surname, edited).name("surname_field").bind(access.surnameField),
        Caption(genderText),
        gender.Field().name("gender_field"),
        Caption(birthdayText),
        accountpickers::Birthday(access.birthday),
        ErrorLine(accountpickers::tooYoungText).name("birthday_error").bind(access.birthdayError),
        Spacer(theme::Units(0.5f)),
        PrimaryButton(saveText).name("save_button").bind(access.saveButtonObject).onClick([form] { form->Save(); }),
        Text(savedText, theme::text::bodySecondary).name("saved_message").align(Align::Center).fillWidth()
            .color(theme::success).hidden().bind(access.savedMessage),
        Spacer(),
        Divider(),
        Row().name("actions").fillWidth().align(Align::Left)(
            TextButton(changePasswordText).name("edit_password_button").padding(0, 0)
                .onClick([form] { form->OpenPasswordPanel(); }),
            Spacer(),
            TextButton(deleteAccountText).name("delete_account_button").padding(0, 0).color(theme::error)
                .onClick([form] { form->DeleteAccount(); }))));
    // The sheet and the password panel are built on the root, not inside the form's column, where
    // they would take a place in its layout instead of lying over it.
    Build(root, gender.Sheet("gender_picker"));
    Build(root, PasswordPanel(access));
    // clang-format on

    auto& genders = root.AddComponent<GenderDataGetter>();
    // Choosing a gender enables Save just as typing does.
    gender.Start(genders, ProfileInfo::Gender, [form] { form->EnableSave(); });
    access.genderGetter = genders;
    // Turning a wheel is an edit like typing.
    DataPickerAdapterBridge& wheels = access.birthday.get();
    // This has to follow the Build of the form, where accountpickers::Birthday is given
    // access.birthday. The loop goes over the addresses of the three handles, so each is used in
    // place: year, month and day get the same listener.
    for (auto* wheel :
        { &wheels.genericFormListYear, &wheels.genericFormListMonth, &wheels.genericFormListDay })
        (*wheel)->onValueChanged.AddDesignListener([form](const std::string&) { form->EnableSave(); });
}

} // namespace quorin
