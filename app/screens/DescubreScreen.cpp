/*
 * Builds one scrolling column under the given root: a greeting row, then three sections, each a
 * media row over a product row with a skeleton stacked on them. The nodes and list components made
 * here are written into a DescubreAccess component on the root, so that component has to exist
 * before the tree is described. Loading data and swapping a skeleton for its body are not done
 * here; this code only sets the starting state and hands over the handles.
 */
#include "app/screens/DescubreScreen.h"

#include "app/browse/BrowseHost.h"
#include "app/browse/DescubreAccess.h"
#include "app/browse/ProductCardList.h"
#include "app/screens/MediaCardTemplate.h"
#include "app/screens/ProductCardTemplate.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/search/MediaCardList.h"

#include "engine/ui/Image.h"

#include <array>
#include <string>

namespace quorin {
namespace {

using namespace layout;

// Labels, by text ID.
constexpr int discoverText = 1;
// Parallel to sectionNames and to the sections of DescubreAccess: one index picks from all three.
// Raising sectionCount without adding entries here still compiles, and leaves text ID 0 and a null
// name at the end.
constexpr std::array<int, DescubreAccess::sectionCount> sectionTitles { 3, 4, 5 };
constexpr int logInText = 62;
constexpr std::array<const char*, DescubreAccess::sectionCount> sectionNames {
    "section_recent", "section_last_seen", "section_most_seen"
};

// Room for the picture and its captions. The skeleton rows take the picture height alone.
constexpr float mediaRowHeight = theme::posterHeight + mediaCardCaptionsHeight;
constexpr float productRowHeight = productPictureSize + productCaptionsHeight;
constexpr float headingHeight = theme::Units(3);
// Cards a skeleton row shows: what fits across the canvas.
constexpr int skeletonPosters = 3;
constexpr int skeletonProducts = 3;
// The body clears the bottom bar.
constexpr engine::Padding bodyPadding { 0, 0, theme::Units(2), theme::bottomBarHeight + theme::Units(3) };

// Titled row of media cards, with no cards in it yet. The callback dereferences what Find returns,
// so the children must exist when it runs, and renaming "heading", "title" or "cards" means
// changing these paths too. It captures the section by reference, so the section must outlive the
// build.
Element MediaRow(DescubreAccess::Section& section, int titleText)
{
    // clang-format off
    return Column().name("media").fillWidth().spacing(theme::Units(1))
            .with([&section](engine::Node& node) {
                auto& list = node.AddComponent<MediaCardList>();
                list.listTitle = *node.Find("heading/title")->GetComponent<engine::Text>();
                list.content = *node.Find("cards/content");
                list.cardTemplate = BuildMediaCard;
                section.mediaList = list;
            })(
        Row().name("heading").fillWidth().padding(theme::safeMargin, 0)(
            Text(titleText, theme::text::heading).name("title").grow()),
        ScrollRow().name("cards").fillWidth().height(mediaRowHeight).padding(theme::safeMargin, 0)
            .spacing(theme::listItemSpacing));
    // clang-format on
}

// Same wiring as the media row, but the title starts empty and its Text goes to the list as
// listTitle. The list gets two card templates, the plain one and the favourites one.
Element ProductRow(DescubreAccess::Section& section)
{
    // clang-format off
    return Column().name("products").fillWidth().spacing(theme::Units(1))
            .with([&section](engine::Node& node) {
                auto& list = node.AddComponent<ProductCardList>();
                list.listTitle = *node.Find("heading/title")->GetComponent<engine::Text>();
                list.content = *node.Find("cards/content");
                list.productCardTemplate = BuildProductCard;
                list.productCardFavouritesTemplate = BuildProductCardFavourites;
                section.productList = list;
            })(
        Row().name("heading").fillWidth().padding(theme::safeMargin, 0)(
            Text("", theme::text::captionSecondary).name("title").grow()),
        ScrollRow().name("cards").fillWidth().height(productRowHeight).padding(theme::safeMargin, 0)
            .spacing(theme::listItemSpacing));
    // clang-format on
}

// The row is as high as its blocks. A count of 3 adds three blocks; zero or less leaves an empty
// row.
Element SkeletonBlocks(int count, float width, float height)
{
    Element row = Row().fillWidth().height(height).padding(theme::safeMargin, 0).spacing(theme::listItemSpacing)
                      .align(Align::Left);
    for (int i = 0; i < count; ++i)
        row.add(Skeleton().size(width, height));
    return row;
}

// The section in the shape it will take.
Element SectionSkeleton()
{
    // clang-format off
    return Column().name("skeleton").fillWidth().spacing(theme::Units(1))(
        Row().fillWidth().padding(theme::safeMargin, 0).align(Align::Left)(
            Skeleton().size(theme::Units(20), headingHeight)),
        SkeletonBlocks(skeletonPosters, theme::posterWidth, theme::posterHeight),
        Spacer(theme::Units(2)),
        SkeletonBlocks(skeletonProducts, productPictureSize, productPictureSize));
    // clang-format on
}

// The index must be below sectionCount, as it is used here without a check. The body starts hidden
// and the skeleton visible, and both are bound so that they can be swapped later.
Element Section(DescubreAccess& access, std::size_t index)
{
    // A reference, not a copy: the rows and binds must write into the component's own section.
    DescubreAccess::Section& section = access.sections[index];
    // clang-format off
    return Stack().name(sectionNames[index]).fillWidth()(
        Column().name("body").fillWidth().spacing(theme::Units(2)).hidden().bind(section.body)(
            MediaRow(section, sectionTitles[index]),
            ProductRow(section)),
        SectionSkeleton().bind(section.skeleton));
    // clang-format on
}

} // namespace

// The user name and the log-in button both start hidden, so neither shows until something reveals
// it through its bound handle.
void BuildDescubreScreen(engine::Node& root)
{
    StretchToParent(root);
    engine::Node& background = root.AddChild("background");
    StretchToParent(background);
    background.AddComponent<engine::Image>().color = theme::background;

    // Added before Build, since the binds and the Section calls below take references into it.
    auto& access = root.AddComponent<DescubreAccess>();
    const engine::Handle<DescubreAccess> screen(access);

    // clang-format off
    Build(root,
        ScrollList().name("scrollList").fill().padding(bodyPadding).spacing(theme::Units(4))(
            Row().name("greeting").fillWidth().height(theme::buttonHeight).padding(theme::safeMargin, 0)(
                Text(discoverText, theme::text::title).name("title"),
                Spacer(),
                Text("", theme::text::bodySecondary).name("userName").hidden().bind(access.userName),
                TextButton(logInText).name("login_button").hidden().bind(access.logInButton)
                    .onClick([] { BrowseHost::Current().ChangeContext("Login"); })),
            Section(access, 0),
            Section(access, 1),
            Section(access, 2)));
    // clang-format on
}

} // namespace quorin
