/*
 * Builds the catalogue screen: a top bar, the media header, and a list of products with loading
 * rows laid over it. The layout is built first and fills local handles; the code after it uses
 * them to connect the list, the header and CatalogueAccess. While the screen runs, the list's drag
 * events tell CatalogueAccess whether the large or the small state applies, and the heights and
 * nodes for both are set here.
 */
#include "app/screens/CatalogueScreen.h"

#include "app/browse/BrowseHost.h"
#include "app/browse/CatalogueAccess.h"
#include "app/browse/CatalogueHeader.h"
#include "app/browse/IncrementalCatalogue.h"
#include "app/screens/CatalogueHeaderTemplate.h"
#include "app/screens/ProductCardTemplate.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"

#include "engine/ui/Image.h"

namespace quorin {
namespace {

using namespace layout;

// Labels, by text ID.
constexpr int infoText = 511;
constexpr int seasonsText = 512;

// Products per page: ten rows, about four screens under the header, so the
// next page is in long before the user reaches the end of the one shown.
constexpr int cataloguePageSize = 20;
constexpr int skeletonRows = 2;

// Stands in for the list with blocks of the real card width and row spacing, so that it resembles
// the rows to come. It is the last child of the products stack, and its background hides the list
// underneath.
Element LoadingRows()
{
    Element rows = Column()
                       .name("loading")
                       .fill()
                       .spacing(theme::listItemSpacing)
                       .align(Align::Top)
                       .background(theme::background);
    for (int i = 0; i < skeletonRows; ++i) {
        // clang-format off
        rows.add(Row().fillWidth().spacing(theme::listItemSpacing).align(Align::Left)(
            Skeleton().size(catalogueCardWidth, catalogueRowHeight - theme::Units(1)),
            Skeleton().size(catalogueCardWidth, catalogueRowHeight - theme::Units(1))));
        // clang-format on
    }
    return rows;
}

void ConfigureList(engine::Node& node)
{
    // The component must already be on the node, so this is attached to the ListOf element that
    // carries it.
    auto& list = *node.GetComponent<IncrementalCatalogue>();
    list.Params.itemTemplate = BuildCatalogueRow;
    list.Params.defaultItemSize = catalogueRowHeight;
    list.Params.spacing = theme::Units(2);
    list.Params.paddingStart = theme::Units(1);
    list.Params.paddingEnd = theme::Units(4);
    list.Params.preFetchedItemsCount = cataloguePageSize;
    quorin::StretchToParent(node);
    node.AddComponent<engine::Image>().color = theme::invisible;
}

} // namespace

void BuildCatalogueScreen(engine::Node& root)
{
    quorin::StretchToParent(root);
    engine::Node& background = root.AddChild("background");
    quorin::StretchToParent(background);
    background.AddComponent<engine::Image>().color = theme::background;

    auto& access = root.AddComponent<CatalogueAccess>();
    // The build below fills these through `bind`; they are of no use before it.
    engine::Handle<IncrementalCatalogue> list;
    engine::Handle<engine::Node> headerNode;
    engine::Handle<engine::Node> seasonsButton;

    // clang-format off
    Build(root,
        Column().name("catalogue").fill()(
            Row().name("top_bar").fillWidth().height(theme::iconButtonSize).padding(theme::Units(1), 0)
                    .spacing(theme::Units(1))(
                IconButton(icons::Back).name("back_button").onClick([] { BrowseHost::Current().Back(); }),
                Spacer(),
                TextButton(seasonsText).name("seasons_button").hidden().bind(seasonsButton)
                    .onClick([] { BrowseHost::Current().ChangeContext("SelectSeason"); }),
                TextButton(infoText).name("info_button")
                    .onClick([] { BrowseHost::Current().ChangeContext("MediaInfo"); })),
            Free().name("header").fillWidth().height(catalogueHeaderHeight + catalogueTitlesHeight).bind(headerNode)
                .with([](engine::Node& node) { BuildCatalogueHeader(node, false); }),
            Stack().name("products").fillWidth().grow().padding(theme::safeMargin, 0)(
                ListOf<IncrementalCatalogue>().with(ConfigureList).bind(list),
                LoadingRows())));
    // clang-format on

    IncrementalCatalogue& catalogue = list.get();
    // The header component exists by now, because the header's callback ran during the build.
    CatalogueHeader& header = *headerNode->GetComponent<CatalogueHeader>();
    header.selectSeasonButton = seasonsButton;
    catalogue.header = header;
    // The path repeats the names given in the layout, so renaming one of those nodes means
    // changing it here too.
    catalogue.loading = *root.Find("catalogue/products/loading");
    // The listeners outlive this function, so they hold a handle and not the local reference.
    const engine::Handle<CatalogueAccess> screen(access);
    catalogue.OnDragFromStart.Add([screen] { screen->SetAnimBoolToLarge(false); });
    catalogue.OnDragToStart.Add([screen] { screen->SetAnimBoolToLarge(true); });
    access.header = headerNode;
    // Large is backdrop plus titles, 18 + 8 = 26 units; small is the titles alone, 8 units. The
    // large height equals the one the layout gives the header, so the screen starts in its large
    // state.
    access.largeHeight = catalogueHeaderHeight + catalogueTitlesHeight;
    access.smallHeight = catalogueTitlesHeight;
    // The small height has room for the titles only, so the backdrop belongs to the large state.
    access.largeOnly.push_back(*headerNode->Find("backdrop"));
}

} // namespace quorin
