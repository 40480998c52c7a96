/*
 * Builds the second step of a new account, with name, surname, gender and birthday. The inputs are
 * bound straight into CompleteProfileAccess, which the two buttons call to continue or to skip.
 * The form goes in first and the gender sheet over it; only then is the gender list started,
 * because that needs the handles both builds fill in.
 */
#include "app/screens/AccountScreens.h"

#include "app/accounts/CheckProfileFields.h"
#include "app/accounts/CreateProfileAccess.h"
#include "app/accounts/GenericDataFormGetter.h"
#include "app/screens/AccountForm.h"
#include "app/screens/AccountPickers.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"

namespace quorin {
namespace {

using namespace layout;
using accountform::Caption;
using accountform::Field;

constexpr int completeProfileText = 77;
constexpr int nameText = 68;
constexpr int surnameText = 69;
constexpr int genderText = 71;
constexpr int birthdayText = 70;
constexpr int createAccountText = 64;
constexpr int skipText = 110;

} // namespace

void BuildCompleteProfileScreen(engine::Node& root)
{
    StretchToParent(root);
    // Built first, so that what is added later is drawn over it.
    Build(root, Free().name("background").background(theme::background));
    auto& checker = root.AddComponent<CheckProfileFields>();
    auto& access = root.AddComponent<CompleteProfileAccess>();
    access.checker = checker;
    // One error line serves two messages, so the component gets both text IDs; the line itself
    // starts with the too-young one.
    access.futureBirthdayText = accountpickers::futureBirthdayText;
    access.tooYoungText = accountpickers::tooYoungText;
    // The buttons are tapped long after this function has returned, so their callbacks keep a
    // handle.
    const engine::Handle<CompleteProfileAccess> form(access);
    // Field takes a change callback, but this form does nothing while the user types; the texts
    // are reached through the bound fields.
    const auto unchanged = [](const std::string&) {};
    accountpickers::ListPicker gender(genderText);

    // clang-format off
    Build(root, Column().name("complete").fill().padding(accountform::barlessPadding).align(Align::Top)
            .spacing(theme::Units(1))(
        accountform::TopBar(completeProfileText, "CreateProfile"),
        Spacer(theme::Units(1)),
        Caption(nameText),
        Field(nameText, fieldCaps::name, unchanged).name("name_field").bind(access.userName),
        Spacer(theme::Units(0.5f)),
        Caption(surnameText),
        Field(surnameText, fieldCaps::surname, unchanged).name("surname_field").bind(access.userSurname),
        Spacer(theme::Units(0.5f)),
        Caption(genderText),
        gender.Field().name("gender_field"),
        Spacer(theme::Units(0.5f)),
        Caption(birthdayText),
        accountpickers::Birthday(access.birthday),
        accountform::ErrorLine(accountpickers::tooYoungText).name("birthday_error").bind(access.birthdayError),
        Spacer(),
        PrimaryButton(createAccountText).name("create_account_button").onClick([form] { form->Continue(); }),
        TextButton(skipText).name("skip_button").align(Align::Center).onClick([form] { form->SkipStep(); })));
    // A separate build after the form puts the sheet on top of it, and fills the list handle that
    // Start uses.
    Build(root, gender.Sheet("gender_picker"));
    // clang-format on
    gender.Start(root.AddComponent<GenderDataGetter>(), ProfileInfo::Gender);
}

} // namespace quorin
