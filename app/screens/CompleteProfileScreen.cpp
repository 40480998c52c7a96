#include "app/screens/AccountScreens.h"

#include "app/accounts/CheckProfileFields.h"
#include "app/accounts/CreateProfileAccess.h"
#include "app/screens/AccountForm.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"

namespace quorin {
namespace {

using namespace layout;
using accountform::Field;

constexpr int completeProfileText = 77;
constexpr int nameText = 68;
constexpr int surnameText = 69;
constexpr int createAccountText = 64;
constexpr int skipText = 110;

} // namespace

void BuildCompleteProfileScreen(engine::Node& root)
{
    StretchToParent(root);
    Build(root, Free().name("background").background(theme::background));
    auto& checker = root.AddComponent<CheckProfileFields>();
    auto& access = root.AddComponent<CompleteProfileAccess>();
    access.checker = checker;
    const engine::Handle<CompleteProfileAccess> form(access);
    const auto unchanged = [](const std::string&) {};

    // clang-format off
    Build(root, Column().name("complete").fill().padding(accountform::viewPadding).align(Align::Top)
            .spacing(theme::Units(1))(
        accountform::TopBar(completeProfileText, "CreateProfile"),
        Spacer(theme::Units(2)),
        Text(nameText, theme::text::bodySecondary).fillWidth(),
        Field(nameText, fieldCaps::name, unchanged).name("name_field").bind(access.userName),
        Spacer(theme::Units(1)),
        Text(surnameText, theme::text::bodySecondary).fillWidth(),
        Field(surnameText, fieldCaps::surname, unchanged).name("surname_field").bind(access.userSurname),
        Spacer(),
        PrimaryButton(createAccountText).name("create_account_button").onClick([form] { form->Continue(); }),
        TextButton(skipText).name("skip_button").align(Align::Center).onClick([form] { form->SkipStep(); })));
    // clang-format on
}

} // namespace quorin
