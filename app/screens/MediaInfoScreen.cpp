/*
 * Builds the media page in two layers: a scrolling body and, over it, a bar with the back button.
 * The body holds the header, the catalogue button and the sections for seasons, episodes and
 * products, which start hidden. MediaInfoAccess on the root ties them together: it receives the
 * sections' nodes and lists, and the buttons call it through a handle. It is added before the
 * sections because their helpers write into it while the tree is built.
 */
#include "app/screens/MediaInfoScreen.h"

#include "app/browse/CatalogueHeader.h"
#include "app/browse/MediaInfoAccess.h"
#include "app/browse/ProductCardList.h"
#include "app/screens/CatalogueHeaderTemplate.h"
#include "app/screens/MediaCardTemplate.h"
#include "app/screens/ProductCardTemplate.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/SelectSeasonScreen.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/search/MediaCardList.h"

#include "engine/ui/Image.h"

namespace quorin {
namespace {

using namespace layout;

// Labels, by text ID.
constexpr int catalogueText = 505;
constexpr int episodesText = 506;
constexpr int mostSeenProductsText = 507;
constexpr int seasonsText = 151;

// A row has to be as high as the cards in it. BuildMediaCard makes a card of posterWidth times
// posterAspect plus the captions, so theme::posterHeight must agree with that product.
constexpr float mediaRowHeight = theme::posterHeight + mediaCardCaptionsHeight;
constexpr float productRowHeight = productPictureSize + productCaptionsHeight;
constexpr engine::Padding bodyPadding { 0, 0, 0, theme::Units(4) };
// The back button floats over the backdrop, on a disc that keeps it
// readable over any picture.
constexpr engine::Color backDisc { 0.06f, 0.07f, 0.08f, 0.7f };

// The node name is relied on: Episodes looks the heading up by it.
Element Heading(int textId)
{
    return Row().name("heading").fillWidth().padding(theme::safeMargin, 0)(
        Text(textId, theme::text::heading).name("title").grow());
}

// The section starts hidden with an empty content column; both are bound to the page component,
// which also holds the template for a season's row.
Element Seasons(MediaInfoAccess& access)
{
    // clang-format off
    return Column().name("seasons").fillWidth().spacing(theme::Units(1)).hidden().bind(access.seasonsList)(
        Heading(seasonsText),
        Column().name("content").fillWidth().padding(theme::safeMargin, 0).spacing(theme::listItemSpacing)
            .bind(access.seasonsContent));
    // clang-format on
}

// Adds the card list to the section's own node and gives the page component both the list and the
// heading. The set-up callback finds child nodes by path and dereferences the result, so it
// depends on the children being built before it runs.
Element Episodes(MediaInfoAccess& access)
{
    // clang-format off
    return Column().name("episodes").fillWidth().spacing(theme::Units(1)).hidden()
            .with([&access](engine::Node& node) {
                auto& list = node.AddComponent<MediaCardList>();
                // The cards belong in the content node that ScrollRow makes inside "cards", so
                // renaming the row breaks this path.
                list.content = *node.Find("cards/content");
                list.cardTemplate = BuildMediaCard;
                access.episodes = list;
                access.episodesHeading = *node.Find("heading");
            })(
        Heading(episodesText),
        ScrollRow().name("cards").fillWidth().height(mediaRowHeight).padding(theme::safeMargin, 0)
            .spacing(theme::listItemSpacing));
    // clang-format on
}

// Works like Episodes, but its list takes two card templates, plain and favourites, and its
// heading is not handed to the page component.
Element Products(MediaInfoAccess& access)
{
    // clang-format off
    return Column().name("products").fillWidth().spacing(theme::Units(1)).hidden()
            .with([&access](engine::Node& node) {
                auto& list = node.AddComponent<ProductCardList>();
                list.content = *node.Find("cards/content");
                list.productCardTemplate = BuildProductCard;
                list.productCardFavouritesTemplate = BuildProductCardFavourites;
                access.mostProductsList = list;
            })(
        Heading(mostSeenProductsText),
        ScrollRow().name("cards").fillWidth().height(productRowHeight).padding(theme::safeMargin, 0)
            .spacing(theme::listItemSpacing));
    // clang-format on
}

} // namespace

void BuildMediaInfoScreen(engine::Node& root)
{
    StretchToParent(root);
    engine::Node& background = root.AddChild("background");
    StretchToParent(background);
    background.AddComponent<engine::Image>().color = theme::background;

    auto& access = root.AddComponent<MediaInfoAccess>();
    access.seasonItemTemplate = BuildSeasonItem;
    // Both button clicks copy this handle, because they happen after the builder has returned.
    const engine::Handle<MediaInfoAccess> page(access);

    // clang-format off
    engine::Node& body = Build(root,
        ScrollList().name("body").fill().padding(bodyPadding).spacing(theme::Units(3))(
            Row().name("actions").fillWidth().padding(theme::safeMargin, 0)(
                PrimaryButton(catalogueText).name("catalogue_button").grow().onClick([page] { page->OpenCatalogue(); })),
            Seasons(access),
            Episodes(access),
            Products(access)));
    // Built as a second child of the root, not inside the body, so the back button stays in place
    // while the page scrolls. It comes after the body in order to lie over it.
    Build(root,
        Row().name("top_bar").fillWidth().height(theme::iconButtonSize).padding(theme::Units(1), theme::Units(1))
                .alignSelf(Align::Top)(
            Stack().name("back").size(theme::iconButtonSize, theme::iconButtonSize)
                    .with([](engine::Node& node) {
                        auto& disc = node.AddComponent<engine::Image>();
                        disc.color = backDisc;
                        disc.shape = engine::Image::Shape::Ellipse;
                        // The disc is only a backing, so it takes no taps and leaves them to the
                        // button.
                        disc.raycastTarget = false;
                    })(
                IconButton(icons::Back).name("back_button").onClick([page] { page->Back(); })),
            Spacer()));
    // clang-format on

    // The header heads the scrolling body, description and all.
    engine::Node& header = body.Find("content")->AddChild("header");
    // The header has its own builder that fills an existing node, so it is added by hand once the
    // body and its content node exist.
    BuildCatalogueHeader(header, true);
    // AddChild puts the new node last, behind the four sections at 0 to 3, so it is moved from 4
    // to 0 to come out on top.
    header.SetSiblingIndex(0);
    access.header = *header.GetComponent<CatalogueHeader>();
}

} // namespace quorin
