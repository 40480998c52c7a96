/*
 * Builds the product page and connects it to two components: ProductPageAccess, which receives the
 * text fields, picture setters and purchase button template, and ShareProductButton, which drives
 * the share panel. The page tree is built first, and on the way its share button creates the
 * ShareProductButton. The panel's tree comes second because it binds to that component. Click
 * listeners go through engine handles, as they run long after the builder has returned.
 */
#include "app/screens/ProductPageScreen.h"

#include "app/browse/ProductLink.h"
#include "app/browse/ProductPageAccess.h"
#include "app/browse/ShareProductButton.h"
#include "app/screens/ProductCardTemplate.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/screens/layout/RemotePicture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <string>

namespace quorin {
namespace {

using namespace layout;

// Labels, by text ID.
constexpr int closeText = 8;
constexpr int purchaseText = 500;
constexpr int shareText = 501;
constexpr int copyLinkText = 502;

// The canvas less the margin on both sides, which is the width bodyPadding leaves, so the square
// picture fills the body from edge to edge.
constexpr float pictureSize = theme::canvasWidth - 2 * theme::safeMargin;
constexpr float retailerLogoSize = theme::Units(4);
constexpr float topBarHeight = theme::iconButtonSize;
constexpr float heartSize = theme::Units(4);
// The share sheet rises over the page, which dims behind it.
constexpr engine::Color shareVeil { 0, 0, 0, 0.6f };
constexpr engine::Padding sheetPadding { theme::safeMargin, theme::safeMargin, theme::Units(3), theme::Units(4) };
constexpr engine::Padding bodyPadding { theme::safeMargin, theme::safeMargin, theme::Units(1), theme::Units(4) };

// The picture view's own loader takes the address the page hands it.
std::function<void(std::string)> PictureSetter(engine::Node& node)
{
    // The node must already carry a RemotePicture, as the Picture() elements do; the lookup is
    // dereferenced at once.
    const engine::Handle<RemotePicture> picture(*node.GetComponent<RemotePicture>());
    return [picture](std::string url) {
        // The setter can outlive the view it points at; an address that comes after the view is
        // gone is dropped.
        if (RemotePicture* view = picture.getIfAlive())
            view->SetUrl(std::move(url));
    };
}

// Serves as a template: ProductPageAccess keeps this function, and each run turns the given root
// into one button. The label starts empty, and its text ID is handed to the page separately as
// purchaseButtonText.
void BuildPurchaseButton(engine::Node& root)
{
    // clang-format off
    BuildOn(root,
        PrimaryButton("").name("purchase_button").fillWidth()
            .with([](engine::Node& node) {
                // The link sits on the same node as the button whose listener opens it, so the two
                // share one lifetime.
                auto& link = node.AddComponent<ProductLink>();
                node.GetComponent<engine::Button>()->onClick.AddDesignListener(
                    [opener = engine::Handle<ProductLink>(link)] { opener->Open(); });
            }));
    // clang-format on
}

} // namespace

// Everything here happens in a fixed order: background, components, page, share panel. Later
// children are drawn over earlier ones, so the panel has to be built last to cover the page.
void BuildProductPageScreen(engine::Node& root)
{
    StretchToParent(root);
    engine::Node& background = root.AddChild("background");
    StretchToParent(background);
    background.AddComponent<engine::Image>().color = theme::background;

    // Needed before the tree is described, because the bind() calls below refer to its fields.
    auto& access = root.AddComponent<ProductPageAccess>();
    // Filled in by the share button's with() callback during the first Build and dereferenced
    // after it, so that button cannot be left out or moved to a later tree.
    ShareProductButton* share = nullptr;
    // The purchase_links column is built empty; this function is what makes a button for it.
    access.purchaseButtonTemplate = BuildPurchaseButton;
    access.purchaseButtonText = purchaseText;
    // The back button's click uses this handle and not the local reference, which the with()
    // callbacks need only while building.
    const engine::Handle<ProductPageAccess> page(access);

    // clang-format off
    Build(root,
        Column().name("page").fill()(
            Row().name("top_bar").fillWidth().height(topBarHeight).padding(theme::Units(1), 0)
                    .spacing(theme::Units(2)).align(Align::Left)(
                IconButton(icons::Back).name("back_button").onClick([page] { page->Back(); }),
                Spacer(),
                FavouriteHeart(heartSize, [&access](FavouriteButton& heart) { access.favouriteButton = heart; }),
                TextButton(shareText).name("share_button").hidden()
                    .with([&access, &share](engine::Node& node) {
                        // The component is created inside the callback, so its click listener is
                        // attached here too, where a handle to it can be made.
                        share = &node.AddComponent<ShareProductButton>();
                        access.shareButton = *share;
                        node.GetComponent<engine::Button>()->onClick.AddDesignListener(
                            [sharer = engine::Handle<ShareProductButton>(*share)] { sharer->Tap(); });
                    })),
            ScrollList().name("body").fillWidth().grow().padding(bodyPadding).spacing(theme::Units(2))(
                Picture().name("picture").size(pictureSize, pictureSize)
                    .with([&access](engine::Node& node) { access.productImage = PictureSetter(node); }),
                Text("", theme::text::captionSecondary).name("brand").fillWidth().bind(access.brandName),
                Text("", theme::text::title).name("name").fillWidth().bind(access.productName),
                Text("", theme::text::price).name("price").fillWidth().bind(access.price),
                Row().name("retailer").fillWidth().spacing(theme::Units(1)).align(Align::Left)(
                    Picture().name("logo").size(retailerLogoSize, retailerLogoSize)
                        .with([&access](engine::Node& node) { access.retailerImage = PictureSetter(node); }),
                    Text("", theme::text::bodySecondary).name("retailer_name").grow().bind(access.retailerName)),
                Text("", theme::text::body).name("description").fillWidth().bind(access.description),
                Column().name("purchase_links").fillWidth().spacing(theme::Units(1)).bind(access.purchaseLinks_content))));

    const engine::Handle<ShareProductButton> sharer(*share);
    // The veil fills the whole screen and the Spacer takes the free height, which pushes the sheet
    // to the bottom. The panel starts hidden and is bound to the share component, whose CopyLink
    // and ClosePanel its buttons call.
    Build(root,
        Column().name("share_panel").fill().background(shareVeil).hidden().bind(share->sharePanel)(
            Spacer(),
            Column().name("sheet").fillWidth().padding(sheetPadding).spacing(theme::Units(2))
                    .background(theme::raisedSurface)(
                Text(shareText, theme::text::heading).fillWidth(),
                Text("", theme::text::captionSecondary).name("url").fillWidth().bind(share->sharedUrl),
                PrimaryButton(copyLinkText).name("copy_link_button").onClick([sharer] { sharer->CopyLink(); }),
                TextButton(closeText).name("close_share_button").alignSelf(Align::Center)
                    .onClick([sharer] { sharer->ClosePanel(); }))));
    // clang-format on
}

} // namespace quorin
