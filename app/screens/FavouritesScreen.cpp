/*
 * Builds a top bar over a stack of four layers that share the same space: the scrolling list, a
 * loading grid, a message for no favourites and a message for guests. The two messages start
 * hidden, the other two do not. A FavouritesAccess component on the root receives the list, its
 * scroll view and the three other layers, and choosing which layer shows is left to whoever uses
 * those handles.
 */
#include "app/screens/FavouritesScreen.h"

#include "app/browse/BrowseHost.h"
#include "app/browse/FavouritesAccess.h"
#include "app/browse/ProductCardList.h"
#include "app/screens/ProductCardTemplate.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"

#include "engine/ui/Image.h"

namespace quorin {
namespace {

using namespace layout;

// Labels, by text ID.
constexpr int favouritesText = 58;
// The empty message uses this heading with howToText and startListeningText; the guest one has a
// heading and a button but no detail.
constexpr int noFavouritesText = 59;
constexpr int guestText = 60;
constexpr int howToText = 561;
constexpr int startListeningText = 54;
constexpr int logInText = 62;

// The cell height of both the real and the loading grid, so cards appear where their skeletons
// were.
constexpr float cardHeight = favouritePictureSize + productCaptionsHeight;
constexpr float columnGap = theme::listItemSpacing;
// Shared by the list and the loading grid, to keep their first rows level.
constexpr engine::Padding listPadding { 0, 0, theme::Units(1), theme::Units(4) };
constexpr float emptyIconSize = theme::Units(8);
// Cards the loading grid shows: what the first screen holds.
constexpr int skeletonCards = 6;

// Starts with no cards. The list component finds it by the name "grid", so the two must change
// together.
Element Cards()
{
    // clang-format off
    return Grid().name("grid").fillWidth().spacing(columnGap).align(Align::Top)
        .columns(theme::catalogueColumns, favouritePictureSize, cardHeight);
    // clang-format on
}

// The blocks need no size of their own, as the grid's cells set it. In two columns, six blocks
// make three rows.
Element SkeletonCards()
{
    // clang-format off
    Element grid = Grid().name("loading").fill().spacing(columnGap).align(Align::Top).padding(listPadding)
        .columns(theme::catalogueColumns, favouritePictureSize, cardHeight);
    // clang-format on
    for (int i = 0; i < skeletonCards; ++i)
        grid.add(Skeleton());
    return grid;
}

// A word in the middle of the screen, and the one thing to do next.
Element Message(const char* name, int heading, int detail, int action, std::function<void()> onAction)
{
    // clang-format off
    Element message = Column().name(name).fill().padding(theme::safeMargin, 0).spacing(theme::Units(2))
            .align(Align::Center).hidden()(
        Icon(icons::HeartOutline, emptyIconSize).color(theme::textSecondary),
        Text(heading, theme::text::heading).fillWidth().align(Align::Top));
    // A negative ID means no detail line: the guest message passes -1, while the empty one passes
    // 561 and gets its text.
    if (detail >= 0)
        message.add(Text(detail, theme::text::bodySecondary).fillWidth().align(Align::Top));
    // Added after the optional detail, so the gap falls right above the button in both cases.
    message.add(Spacer(theme::Units(1)));
    // The button's name derives from the message's: "empty" gives "empty_button".
    message.add(PrimaryButton(action).name(std::string(name) + "_button").onClick(std::move(onAction)));
    // clang-format on
    return message;
}

} // namespace

void BuildFavouritesScreen(engine::Node& root)
{
    StretchToParent(root);
    engine::Node& background = root.AddChild("background");
    StretchToParent(background);
    background.AddComponent<engine::Image>().color = theme::background;

    // Must come before Build, whose callback and binds write into it.
    auto& access = root.AddComponent<FavouritesAccess>();

    // clang-format off
    Build(root,
        Column().name("favourites").fill()(
            Row().name("top_bar").fillWidth().height(theme::iconButtonSize).padding(theme::Units(1), 0)
                    .spacing(theme::Units(1)).align(Align::Left)(
                IconButton(icons::Back).name("back_button").onClick([] { BrowseHost::Current().Back(); }),
                Text(favouritesText, theme::text::heading).name("title").grow().singleLine()),
            Stack().name("body").fillWidth().grow()(
                ScrollList().name("list").fill().padding(listPadding)
                        .with([&access](engine::Node& node) {
                            auto& list = node.AddComponent<ProductCardList>();
                            // The callback runs on the scroll list's own node, so the path starts
                            // at "content", with no row name before it.
                            list.content = *node.Find("content/grid");
                            list.productCardTemplate = BuildProductCard;
                            list.productCardFavouritesTemplate = BuildProductCardFavourites;
                            // Marks this list as the favourites one; the product rows of the
                            // Descubre screen leave the flag alone.
                            list.isFavouriteProductCardList = true;
                            access.favouriteProductList = list;
                            // The scroll view is on this same node, not on the content that holds
                            // the grid.
                            access.scroll = *node.GetComponent<engine::ScrollView>();
                        })(
                    Cards()),
                SkeletonCards().bind(access.loadingObject),
                Message("empty", noFavouritesText, howToText, startListeningText,
                    [] { BrowseHost::Current().ChangeContext("Search"); }).bind(access.emptyObject),
                Message("guest", guestText, -1, logInText,
                    [] { BrowseHost::Current().ChangeContext("Login"); }).bind(access.guestObject))));
    // clang-format on
}

} // namespace quorin
