/*
 * Lays out the page that offers a login or a new account, with a way to the settings in its top
 * bar. The three buttons go through Open, which asks the current AccountsHost for the screen of
 * that name. The free spacers above and below the picture and sentence keep them in the middle and
 * push the login button down.
 */
#include "app/screens/AccountScreens.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/LoginAccess.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"

namespace quorin {
namespace {

using namespace layout;

constexpr int profileTitle = 603;
constexpr int keepFavouritesText = 60;
constexpr int loginText = 62;
constexpr int noAccountText = 604;
constexpr int createAccountText = 64;
constexpr int settingsText = 90;

constexpr float pictureSize = theme::Units(12);
// The last value adds the bottom bar's height to the margin of three units, so the create-account
// row, last in the column, stays clear of the bar that lies over the screen.
constexpr engine::Padding viewPadding { theme::safeMargin, theme::safeMargin, theme::Units(3),
    theme::bottomBarHeight + theme::Units(3) };

// Looks the host up at the moment of the tap, so the button lambdas need no capture.
void Open(const char* screen)
{
    AccountsHost::Current().ChangeContext(screen);
}

} // namespace

void BuildGuestScreen(engine::Node& root)
{
    StretchToParent(root);
    Build(root, Free().name("background").background(theme::background));
    root.AddComponent<GuestAccess>();

    // clang-format off
    Build(root, Column().name("guest").fill().padding(viewPadding).align(Align::Top).spacing(theme::Units(2))(
        Row().name("top_bar").fillWidth().height(theme::iconButtonSize).align(Align::Left)(
            Text(profileTitle, theme::text::title).name("title"),
            Spacer(),
            TextButton(settingsText).name("settings_button").padding(0, 0).onClick([] { Open("Settings"); })),
        Spacer(),
        Icon(icons::Profile, pictureSize).name("picture").color(theme::textSecondary),
        Text(keepFavouritesText, theme::text::bodySecondary).name("sentence").align(Align::Top).fillWidth(),
        Spacer(),
        PrimaryButton(loginText).name("login_button").onClick([] { Open("Login"); }),
        Row().name("create").fillWidth().spacing(theme::Units(1)).align(Align::Center)(
            Text(noAccountText, theme::text::bodySecondary),
            TextButton(createAccountText).name("create_account_button").onClick([] { Open("CreateProfile"); }))));
    // clang-format on
}

} // namespace quorin
