#include "app/screens/PopUpViews.h"

#include "app/accounts/DeleteUserProfilePopUp.h"
#include "app/base/Navigation.h"
#include "app/browse/BrowseHost.h"
#include "app/screens/PopUpIcons.h"
#include "app/screens/SearchIcons.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/ui/popups/ErrorPictureSlot.h"
#include "app/ui/popups/ErrorPopUp.h"
#include "app/ui/popups/GenericPopUp.h"
#include "app/ui/popups/PopUpPanel.h"
#include "app/ui/popups/PopUpsControllerAccess.h"
#include "app/ui/popups/ResyncFailsPopUp.h"
#include "app/ui/widgets/OpenInternetLink.h"

#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>
#include <memory>
#include <string>

namespace quorin {
namespace {

using namespace layout;

constexpr int notRecognisedText = 38;
constexpr int tryAgainText = 39;
constexpr int closeText = 8;
constexpr int addedToFavouritesText = 103;
constexpr int seeFavouritesText = 560;
constexpr int okText = 9;
constexpr int cancelText = 10;
constexpr int needLoginTitle = 700;
constexpr int needLoginText = 701;
constexpr int logInText = 702;
constexpr int tooManyRequestsTitle = 703;
constexpr int tooManyRequestsText = 704;
constexpr int mustUpdateTitle = 705;
constexpr int mustUpdateText = 706;
constexpr int updateText = 707;
constexpr int loggedOutTitle = 708;
constexpr int loggedOutText = 709;
constexpr int deleteAccountTitle = 710;
constexpr int deleteAccountText = 711;
constexpr int deleteText = 712;
constexpr int accountDeletedTitle = 713;
constexpr int accountDeletedText = 714;

constexpr float popUpWidth = theme::canvasWidth - 2 * theme::safeMargin;
constexpr float popUpIconSize = theme::Units(5);
constexpr float panelIconSize = theme::Units(6);
constexpr float popUpButtonHeight = theme::Units(2.5f);
// Shown a margin below the top edge; hidden above it, out of sight.
constexpr engine::Vec2 shownOffset { 0, -theme::safeMargin };
constexpr engine::Vec2 hiddenOffset { 0, theme::smallPopUpHeight + theme::safeMargin };

// The animator of a pop-up that slides in from the top: "Display" brings
// it in, "Hide" takes it up and out of sight.
engine::Animator& AddSlideAnimator(engine::Node& node)
{
    auto& animator = node.AddComponent<engine::Animator>();
    const double seconds = ResyncFailsPopUp::slideSeconds;
    animator.AddState({ .name = "hidden", .alpha = 0.0f, .position = hiddenOffset, .seconds = seconds });
    animator.AddState({ .name = "shown", .alpha = 1.0f, .position = shownOffset, .seconds = seconds });
    animator.AddTransition({ .to = "shown", .trigger = "Display" });
    animator.AddTransition({ .to = "hidden", .trigger = "Hide" });
    return animator;
}

// A toast takes no taps: what lies below stays usable while it shows.
void PassTapsThrough(engine::Node& node)
{
    auto& group = node.AddComponent<engine::CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = group.interactable = false;
}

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
                popUp.popUp = AddSlideAnimator(node);
                view = popUp;
            })(
        Icon(icons::Heart, popUpIconSize).color(theme::error),
        Column().grow().spacing(theme::Units(0.5f))(
            Text(addedToFavouritesText, theme::text::bodyBold).fillWidth(),
            TextButton(seeFavouritesText).name("popup_favourites").height(popUpButtonHeight).padding(0, 0)
                .onClick([&view] { view->OpenFavourites(); })));
    // clang-format on
}

// Every picture of the error pop-up drawn into its slot, one shown at a
// time; the welcome is the only one that is good news.
Element ErrorPictures()
{
    const auto picture = [](ErrorPicture which, IconDrawing drawing, engine::Color colour) {
        return Icon(std::move(drawing), popUpIconSize)
            .name(std::string(ErrorPictureName(which)))
            .color(colour);
    };
    // clang-format off
    return Stack().name("picture").size(popUpIconSize, popUpIconSize)
            .with([](engine::Node& node) { node.AddComponent<ErrorPictureSlot>(); })(
        picture(ErrorPicture::noTitleFound, icons::NoTitleFound, theme::error),
        picture(ErrorPicture::slowNetwork, icons::SlowNetwork, theme::error),
        picture(ErrorPicture::noCorrectFormat, icons::NoCorrectFormat, theme::error),
        picture(ErrorPicture::serverIssues, icons::ServerIssues, theme::error),
        picture(ErrorPicture::loginTexture, icons::Welcome, theme::accent));
    // clang-format on
}

// The small error pop-up: a toast from the top with the picture on the left
// of its title and text.
Element SmallErrorView(ErrorPopUp& errors)
{
    // clang-format off
    return Row().name("error_popup").size(popUpWidth, theme::smallPopUpHeight).alignSelf(Align::Top)
            .offset(hiddenOffset).padding(theme::safeMargin, theme::Units(1.5f)).spacing(theme::Units(1.5f))
            .align(Align::Left).background(theme::raisedSurface)
            .with([&errors](engine::Node& node) {
                PassTapsThrough(node);
                errors.popUp = AddSlideAnimator(node);
            })(
        ErrorPictures().bind(errors.smallIcon),
        Column().grow().spacing(theme::Units(0.5f))(
            Text(std::string(), theme::text::bodyBold).name("title").fillWidth().bind(errors.smallTitle),
            Text(std::string(), theme::text::caption).name("description").fillWidth()
                .bind(errors.smallDescrition)));
    // clang-format on
}

// A centred card over the dimmed screen: the look of every modal pop-up.
template <class... Children> Element ModalCard(Children&&... children)
{
    return Column()
        .name("card")
        .width(popUpWidth)
        .padding(theme::Units(3))
        .spacing(theme::Units(2))
        .align(Align::Top)
        .background(theme::raisedSurface)(std::forward<Children>(children)...);
}

// The big error pop-up: a modal without picture that stays until closed.
Element BigErrorView(ErrorPopUp& errors)
{
    // clang-format off
    return Stack().name("error_big").align(Align::Center).background(theme::scrim).hidden().bind(errors.bigPopUp)(
        ModalCard(
            Text(std::string(), theme::text::heading).name("title").fillWidth().bind(errors.bigTitle),
            Text(std::string(), theme::text::body).name("description").fillWidth().bind(errors.bigDescrition),
            PrimaryButton(closeText).name("error_close").onClick([&errors] { errors.HideBig(); })));
    // clang-format on
}

// The generic pop-up: like the small error pop-up, without a picture.
Element GenericView(GenericPopUp& generic)
{
    // clang-format off
    return Column().name("generic_popup").size(popUpWidth, theme::smallPopUpHeight).alignSelf(Align::Top)
            .offset(hiddenOffset).padding(theme::safeMargin, theme::Units(1.5f)).spacing(theme::Units(0.5f))
            .align(Align::Left).background(theme::raisedSurface)
            .with([&generic](engine::Node& node) {
                PassTapsThrough(node);
                generic.popUp = AddSlideAnimator(node);
            })(
        Text(std::string(), theme::text::bodyBold).name("title").fillWidth().bind(generic.titleText),
        Text(std::string(), theme::text::caption).name("description").fillWidth().bind(generic.descriptionText));
    // clang-format on
}

// What a fixed panel says: its picture, title and text.
struct PanelWords {
    IconDrawing picture;
    int title;
    int text;
};

// A fixed panel: a modal card with its picture, words and buttons, hidden
// until the hub asks for it. `buttons` come last, the primary one first.
template <class... Buttons>
Element Panel(
    const std::string& name, engine::Handle<PopUpPanel>& view, PanelWords words, Buttons&&... buttons)
{
    // clang-format off
    return Stack().name(name).align(Align::Center).background(theme::scrim)
            .with([&view](engine::Node& node) {
                auto& group = node.AddComponent<engine::CanvasGroup>();
                auto& panel = node.AddComponent<PopUpPanel>();
                panel.canvasGroup = group;
                panel.Hide();
                view = panel;
            })(
        ModalCard(
            Icon(std::move(words.picture), panelIconSize).color(theme::accent),
            Text(words.title, theme::text::heading).name("title").fillWidth(),
            Text(words.text, theme::text::bodySecondary).name("text").fillWidth(),
            std::forward<Buttons>(buttons)...));
    // clang-format on
}

// The text button that closes a panel.
Element CloseButton(engine::Handle<PopUpPanel>& view, int textId = closeText)
{
    return TextButton(textId).name("popup_close").fillWidth().color(theme::textSecondary).onClick([&view] {
        view->Hide();
    });
}

// The primary button that closes a panel and opens a screen.
Element OpenScreenButton(engine::Handle<PopUpPanel>& view, int textId, std::string screen)
{
    return PrimaryButton(textId).name("popup_login_button").onClick([&view, screen] {
        view->Hide();
        Navigation::Current().ChangeContext(screen);
    });
}

// A button's own component of type T, added when the button is built and
// reached through `target` by its click.
template <class T> std::function<void(engine::Node&)> Add(const std::shared_ptr<engine::Handle<T>>& target)
{
    return [target](engine::Node& node) { *target = node.AddComponent<T>(); };
}

void BuildPanels(engine::Node& foreground, PopUpsControllerAccess& access)
{
    const auto updater = std::make_shared<engine::Handle<OpenInternetLink>>();
    const auto deleter = std::make_shared<engine::Handle<DeleteUserProfilePopUp>>();
    // clang-format off
    Build(foreground, Panel("need_login_popup", access.needLoginPopUp,
        { icons::Padlock, needLoginTitle, needLoginText },
        OpenScreenButton(access.needLoginPopUp, logInText, "Login"),
        CloseButton(access.needLoginPopUp)));
    Build(foreground, Panel("too_many_requests_popup", access.tooMuchRequestsPopUp,
        { icons::Hourglass, tooManyRequestsTitle, tooManyRequestsText },
        CloseButton(access.tooMuchRequestsPopUp, okText)));
    // An app the service no longer serves has nowhere else to go: no close.
    Build(foreground, Panel("must_update_popup", access.mustUpdatePopUp,
        { icons::Download, mustUpdateTitle, mustUpdateText },
        PrimaryButton(updateText).name("popup_update_button").with(Add(updater)).onClick([updater] {
            (*updater)->UpdateApp();
        })));
    Build(foreground, Panel("logged_out_popup", access.loggedOutByErrorPopUp,
        { icons::Padlock, loggedOutTitle, loggedOutText },
        OpenScreenButton(access.loggedOutByErrorPopUp, logInText, "Login"),
        CloseButton(access.loggedOutByErrorPopUp)));
    Build(foreground, Panel("delete_account_popup", access.accountDeleteConfirmationPopUp,
        { icons::Bin, deleteAccountTitle, deleteAccountText },
        PrimaryButton(deleteText).name("confirm_button").with(Add(deleter)).onClick([deleter] {
            (*deleter)->DeleteUserProfileButton();
        }),
        CloseButton(access.accountDeleteConfirmationPopUp, cancelText)));
    Build(foreground, Panel("account_deleted_popup", access.deletedAccountPopUp,
        { icons::Bin, accountDeletedTitle, accountDeletedText },
        CloseButton(access.deletedAccountPopUp, okText)));
    // clang-format on
}

} // namespace

PopUpsControllerAccess& BuildPopUps(engine::Node& foreground)
{
    auto& access = foreground.AddComponent<PopUpsControllerAccess>();
    auto& errors = foreground.AddComponent<ErrorPopUp>();
    auto& generic = foreground.AddComponent<GenericPopUp>();
    access.errorPopUp = errors;
    access.genericPopUp = generic;
    Build(foreground, ResyncFailsView("resync_fails_normal", access.normalResyncFailsPopUp));
    Build(foreground, ResyncFailsView("resync_fails_specific", access.specificResyncFailsPopUp));
    Build(foreground, FavouriteView(access.favouritePopUp));
    Build(foreground, SmallErrorView(errors));
    Build(foreground, GenericView(generic));
    BuildPanels(foreground, access);
    Build(foreground, BigErrorView(errors));
    return access;
}

} // namespace quorin
