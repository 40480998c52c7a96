/*
 * Builds the profile screen: the user's name and e-mail, links to editing and settings, the
 * favourites preview and the logout button. ProfileAccess receives the text fields and handles
 * logout, while the favourites section carries its own ProfileFavourites and ProductCardList
 * components. The navigation buttons ask for the current host at the moment of the click and
 * change context by screen name, through BrowseHost for favourites and AccountsHost for the
 * account screens.
 */
#include "app/screens/AccountScreens.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/ProfileAccess.h"
#include "app/browse/BrowseHost.h"
#include "app/browse/ProductCardList.h"
#include "app/browse/ProfileFavourites.h"
#include "app/screens/AccountForm.h"
#include "app/screens/ProductCardTemplate.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"

namespace quorin {
namespace {

using namespace layout;

constexpr int favouritesText = 58;
constexpr int noFavouritesText = 59;
constexpr int logoutText = 63;
constexpr int seeAllText = 12;
constexpr int settingsText = 90;
constexpr int editProfileText = 78;

constexpr float pictureSize = theme::Units(8);
// The height BuildTile gives a preview card, 13 units of picture and 10 of captions, so a card
// fits the row exactly.
constexpr float favouritesRowHeight = previewPictureSize + productCaptionsHeight;

// The newest favourites in a row under their heading, with the way to all
// of them; a word instead while there are none.
Element Favourites()
{
    // clang-format off
    return Column().name("favourites").fillWidth().spacing(theme::Units(1))
            .with([](engine::Node& node) {
                // Runs once the children exist, since it finds them by name; renaming "cards" or
                // "no_favourites" below means changing the lookups here as well.
                auto& section = node.AddComponent<ProfileFavourites>();
                auto& list = node.Find("cards")->AddComponent<ProductCardList>();
                // The cards go into the scroll row's inner content node, not the row itself.
                list.content = *node.Find("cards/content");
                // Both templates are builder functions, so no card is made until one is called.
                list.productCardTemplate = BuildProductCardPreview;
                list.productCardFavouritesTemplate = BuildProductCardFavourites;
                // The section gets both the list and the replacement text. Both are built hidden,
                // so only the heading shows until one of them is turned on.
                section.favouritesList = list;
                section.favoritesVoidObject = *node.Find("no_favourites");
            })(
        Row().name("heading").fillWidth().align(Align::Left)(
            Text(favouritesText, theme::text::heading).name("favourites_title").grow(),
            TextButton(seeAllText).name("favourites_button")
                .onClick([] { BrowseHost::Current().ChangeContext("Favourites"); })),
        Text(noFavouritesText, theme::text::bodySecondary).name("no_favourites").fillWidth().hidden(),
        ScrollRow().name("cards").fillWidth().height(favouritesRowHeight).spacing(theme::listItemSpacing).hidden());
    // clang-format on
}

} // namespace

// The background is built first so that it lies behind the column. In the column, a Spacer with a
// size is a fixed gap, while the one without takes the height left over and pushes the logout
// button to the bottom.
void BuildProfileScreen(engine::Node& root)
{
    StretchToParent(root);
    Build(root, Free().name("background").background(theme::background));
    auto& access = root.AddComponent<ProfileAccess>();
    // Logout is clicked after this function has returned, so its listener holds a handle to the
    // component.
    const engine::Handle<ProfileAccess> profile(access);

    // clang-format off
    Build(root, Column().name("profile").fill().padding(accountform::viewPadding).align(Align::Top)
            .spacing(theme::Units(1))(
        Row().name("header").fillWidth().spacing(theme::Units(2)).align(Align::Left)(
            Icon(icons::Profile, pictureSize).name("picture").color(theme::accent),
            Column().name("who").grow().spacing(theme::Units(0.5f)).align(Align::Left)(
                Text("", theme::text::title).name("user_name").fillWidth().bind(access.userName),
                Text("", theme::text::bodySecondary).name("email").fillWidth().bind(access.email))),
        Spacer(theme::Units(1)),
        Text("", theme::text::bodySecondary).name("phrase").fillWidth().bind(access.randomphrase),
        Row().name("account").fillWidth().align(Align::Left)(
            TextButton(editProfileText).name("edit_profile_button").padding(0, 0)
                .onClick([] { AccountsHost::Current().ChangeContext("EditProfile"); }),
            Spacer(),
            TextButton(settingsText).name("settings_button").padding(0, 0)
                .onClick([] { AccountsHost::Current().ChangeContext("Settings"); })),
        Spacer(theme::Units(1)),
        Divider(),
        Favourites(),
        Spacer(),
        PrimaryButton(logoutText).name("logout_button").onClick([profile] { profile->Logout(); })));
    // clang-format on
}

} // namespace quorin
