#include "app/screens/PopUpViews.h"

#include "app/browse/BrowseHost.h"
#include "app/screens/SearchIcons.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/ui/popups/PopUpsControllerAccess.h"
#include "app/ui/popups/ResyncFailsPopUp.h"

#include "engine/ui/Animator.h"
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

} // namespace

void BuildPopUps(engine::Node& foreground)
{
    auto& access = foreground.AddComponent<PopUpsControllerAccess>();
    Build(foreground, ResyncFailsView("resync_fails_normal", access.normalResyncFailsPopUp));
    Build(foreground, ResyncFailsView("resync_fails_specific", access.specificResyncFailsPopUp));
    Build(foreground, FavouriteView(access.favouritePopUp));
}

} // namespace quorin
