#include "app/screens/PopUpViews.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/DeleteUserProfilePopUp.h"
#include "app/base/PopUpsController.h"
#include "app/browse/BrowseHost.h"
#include "app/screens/SearchIcons.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/ui/popups/PopUpsControllerAccess.h"
#include "app/ui/popups/ResyncFailsPopUp.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include <string>

namespace quorin {
namespace {

using namespace layout;

constexpr int notRecognisedText = 38;
constexpr int tryAgainText = 39;
constexpr int closeText = 8;
constexpr int addedToFavouritesText = 103;
constexpr int seeFavouritesText = 560;
constexpr int loggedOutText = 102;
constexpr int logInText = 62;
constexpr int confirmDeletionText = 83;
constexpr int deleteText = 620;
constexpr int cancelText = 614;
constexpr int accountDeletedText = 84;
constexpr int gotItText = 615;

constexpr float popUpWidth = theme::canvasWidth - 2 * theme::safeMargin;
constexpr float popUpIconSize = theme::Units(5);
constexpr float popUpButtonHeight = theme::Units(2.5f);
// Shown a margin below the top edge; hidden above it, out of sight.
constexpr engine::Vec2 shownOffset { 0, -theme::safeMargin };
constexpr engine::Vec2 hiddenOffset { 0, theme::smallPopUpHeight + theme::safeMargin };

// The small pop-up of a recognition that found nothing: it slides in from
// the top with its picture on the left.
Element ResyncFailsView(const std::string& name, engine::Handle<ResyncFailsPopUp>& view)
{
    // clang-format off
    return Row().name(name).size(popUpWidth, theme::smallPopUpHeight).alignSelf(Align::Top).offset(hiddenOffset)
            .padding(theme::safeMargin, theme::Units(1.5f)).spacing(theme::Units(1.5f)).align(Align::Left)
            .background(theme::raisedSurface)
            .with([&view](engine::Node& node) {
                auto& group = node.AddComponent<engine::CanvasGroup>();
                auto& popUp = node.AddComponent<ResyncFailsPopUp>();
                popUp.canvasGroup = group;
                popUp.shownPosition = shownOffset;
                popUp.hiddenPosition = hiddenOffset;
                group.alpha = 0;
                group.blocksRaycasts = group.interactable = false;
                view = popUp;
            })(
        Icon(icons::NotRecognised, popUpIconSize).color(theme::accent),
        Column().grow().spacing(theme::Units(0.5f))(
            Text(notRecognisedText, theme::text::caption).fillWidth(),
            Row().spacing(theme::Units(3))(
                TextButton(tryAgainText).name("retry_button").height(popUpButtonHeight).padding(0, 0)
                    .onClick([&view] { view->Retry(); }),
                TextButton(closeText).name("popup_close").height(popUpButtonHeight).padding(0, 0)
                    .color(theme::textSecondary).onClick([&view] { view->Hide(); }))));
    // clang-format on
}

// The animator's two looks of the favourite pop-up and how it moves
// between them.
void AddFavouriteAnimator(engine::Node& node, FavouritePopUp& popUp)
{
    auto& animator = node.AddComponent<engine::Animator>();
    animator.AddState(
        { .name = "hidden", .position = hiddenOffset, .seconds = ResyncFailsPopUp::slideSeconds });
    animator.AddState(
        { .name = "shown", .position = shownOffset, .seconds = ResyncFailsPopUp::slideSeconds });
    animator.AddTransition({ .to = "shown", .trigger = "Display" });
    animator.AddTransition({ .to = "hidden", .trigger = "Hide" });
    popUp.popUp = animator;
}

// The confirmation that a product became a favourite: the heart on the
// left, the words and the way to the favourites screen beside it.
Element FavouriteView(engine::Handle<FavouritePopUp>& view)
{
    // clang-format off
    return Row().name("favourite_popup").size(popUpWidth, theme::smallPopUpHeight).alignSelf(Align::Top)
            .offset(hiddenOffset).padding(theme::safeMargin, theme::Units(1.5f)).spacing(theme::Units(1.5f))
            .align(Align::Left).background(theme::raisedSurface)
            .with([&view](engine::Node& node) {
                auto& group = node.AddComponent<engine::CanvasGroup>();
                group.blocksRaycasts = group.interactable = false;
                auto& popUp = node.AddComponent<FavouritePopUp>();
                popUp.canvasGroup = group;
                popUp.openFavourites = [] { BrowseHost::Current().ChangeContext("Favourites"); };
                AddFavouriteAnimator(node, popUp);
                view = popUp;
            })(
        Icon(icons::Heart, popUpIconSize).color(theme::error),
        Column().grow().spacing(theme::Units(0.5f))(
            Text(addedToFavouritesText, theme::text::bodyBold).fillWidth(),
            TextButton(seeFavouritesText).name("popup_favourites").height(popUpButtonHeight).padding(0, 0)
                .onClick([&view] { view->OpenFavourites(); })));
    // clang-format on
}

void HideCurrent()
{
    AccountsHost::Current().popUps().HideCurrentPopUp.Invoke();
}

// A fixed panel: a centred card with its sentence and its buttons, over the
// dimmed screen; hidden until the hub shows it.
Element FixedPanel(
    const std::string& name, engine::Handle<engine::CanvasGroup>& panel, int sentence, Element buttons)
{
    // clang-format off
    return Column().name(name).fill().align(Align::Center).padding(theme::safeMargin, 0).background(theme::scrim)
            .with([&panel](engine::Node& node) {
                auto& group = node.AddComponent<engine::CanvasGroup>();
                group.alpha = 0;
                group.blocksRaycasts = group.interactable = false;
                node.AddComponent<engine::Button>();
                panel = group;
            })(
        Column().name("card").fillWidth().padding(theme::Units(3), theme::Units(3)).spacing(theme::Units(3))
                .background(theme::raisedSurface)(
            Text(sentence, theme::text::body).name("sentence").fillWidth(),
            std::move(buttons)));
    // clang-format on
}

// Two buttons at the card's right: the secondary first, the main one last.
Element PanelButtons(Element secondary, Element main)
{
    return Row()
        .name("buttons")
        .fillWidth()
        .spacing(theme::Units(3))
        .align(Align::Right)(std::move(secondary), std::move(main));
}

} // namespace

void BuildPopUps(engine::Node& foreground)
{
    auto& access = foreground.AddComponent<PopUpsControllerAccess>();
    Build(foreground, ResyncFailsView("resync_fails_normal", access.normalResyncFailsPopUp));
    Build(foreground, ResyncFailsView("resync_fails_specific", access.specificResyncFailsPopUp));
    Build(foreground, FavouriteView(access.favouritePopUp));
    BuildAccountPopUps(foreground, access);
}

void BuildAccountPopUps(engine::Node& foreground, PopUpsControllerAccess& access)
{
    // clang-format off
    Build(foreground, FixedPanel("logged_out_popup", access.loggedOutByErrorPopUp, loggedOutText,
        PanelButtons(
            TextButton(closeText).name("popup_close").color(theme::textSecondary).onClick(HideCurrent),
            TextButton(logInText).name("popup_login").onClick([] {
                HideCurrent();
                AccountsHost::Current().ChangeContext("Login");
            }))));
    Build(foreground, FixedPanel("delete_account_popup", access.accountDeleteConfirmationPopUp, confirmDeletionText,
        PanelButtons(
            TextButton(cancelText).name("cancel_button").color(theme::textSecondary).onClick(HideCurrent),
            TextButton(deleteText).name("confirm_button").color(theme::error).with([](engine::Node& node) {
                const engine::Handle<DeleteUserProfilePopUp> deletion(node.AddComponent<DeleteUserProfilePopUp>());
                node.GetComponent<engine::Button>()->onClick.AddDesignListener(
                    [deletion] { deletion->DeleteUserProfileButton(); });
            }))));
    Build(foreground, FixedPanel("account_deleted_popup", access.deletedAccountPopUp, accountDeletedText,
        PanelButtons(Spacer(0), TextButton(gotItText).name("popup_ok").onClick(HideCurrent))));
    // clang-format on
}

} // namespace quorin
