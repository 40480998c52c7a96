/*
 * Builds the node trees of product cards and of the rows that hold them. CardRoot first puts the
 * ProductCard component on the root; the element tree then fills that component's fields through
 * bind() and with() while Build runs. PictureStack, with its heart and badge, is shared by the
 * upright tiles and the wide timeline row. The public builders differ in the sizes they pass and
 * in what they add around the card.
 */
#include "app/screens/ProductCardTemplate.h"

#include "app/browse/CatalogueRow.h"
#include "app/browse/FavouriteButton.h"
#include "app/browse/ProductCard.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/ui/widgets/SkeletHelper.h"

#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"

namespace quorin {
namespace {

using namespace layout;

// Labels, by text ID.
constexpr int similarText = 37;
constexpr int endOfTimelineText = 36;

constexpr float heartSize = theme::Units(4);
constexpr float badgeHeight = theme::Units(2.5f);
constexpr float highlightWidth = theme::Units(0.5f);
// The background's own colour at 0.45 opacity, so the picture still shows through the disc.
constexpr engine::Color heartDisc { theme::background.r, theme::background.g, theme::background.b, 0.45f };

// The picture the card fills, and the skeleton over it until it arrives.
void AddPicture(engine::Node& node, ProductCard& card)
{
    // Starts invisible, so that an empty picture does not show as a plain block.
    auto& picture = node.AddComponent<engine::RawImage>();
    picture.color = theme::invisible;
    // The picture and its skeleton both refuse taps, which leaves them to the graphic on the
    // card's root.
    picture.raycastTarget = false;
    card.productImage = picture;

    // A child of the picture's node, so it is drawn over the picture; the anchors tie it to all
    // four edges at any card size.
    engine::Node& skeleton = node.AddChild("skeleton");
    skeleton.rect().anchorMin = { 0, 0 };
    skeleton.rect().anchorMax = { 1, 1 };
    auto& block = skeleton.AddComponent<engine::Image>();
    block.color = theme::skeletonLow;
    block.raycastTarget = false;
    // The pulse runs between the two skeleton colours and starts from the one the block already
    // has.
    auto& pulse = skeleton.AddComponent<SkeletHelper>();
    pulse.image = block;
    pulse.first = theme::skeletonLow;
    pulse.second = theme::skeletonHigh;
    pulse.duration = 1;
    card.imageSkeleton = skeleton;
}

// Under the heart, so that its outline reads on light pictures too.
void AddHeartDisc(engine::Node& node)
{
    auto& disc = node.AddComponent<engine::Image>();
    disc.color = heartDisc;
    disc.shape = engine::Image::Shape::Ellipse;
    // The tap has to reach the invisible target on the heart's own node, so the disc stays out of
    // the way.
    disc.raycastTarget = false;
}

// Hidden when built; the card gets the node through similarityObject. The sign is a literal and
// the label a text ID, hence two Text elements.
Element SimilarBadge(ProductCard& card)
{
    // clang-format off
    return Row().name("similar").height(badgeHeight).padding(theme::Units(0.5f), 0).alignSelf(Align::BottomLeft)
            .background(theme::background).hidden().bind(card.similarityObject)(
        Text("\u2248 ", theme::text::caption).singleLine(),
        Text(similarText, theme::text::caption).singleLine());
    // clang-format on
}

// The children are stacked in order, so the heart and the badge lie over the picture. The padding
// lets the divider colour show as a frame around it. The callbacks hold the card by reference,
// which works because the component is already on the root when the tree is built.
Element PictureStack(ProductCard& card, float size)
{
    // clang-format off
    return Stack().name("pictureFrame").size(size, size).padding(theme::posterFrame).background(theme::divider)(
        Free().name("picture").fill().with([&card](engine::Node& node) { AddPicture(node, card); }),
        FavouriteHeart(heartSize, [&card](FavouriteButton& heart) { card.favouriteButton = heart; })
            .alignSelf(Align::TopRight),
        SimilarBadge(card));
    // clang-format on
}

// Has to run before the tree is described, since the elements bind to fields of the component
// returned here.
ProductCard& CardRoot(engine::Node& root, float width, float height)
{
    root.SetName("product_card");
    root.rect().size = { width, height };
    // The size is given twice: the rect holds it where no layout is at work, and the preferred
    // size tells a parent layout how much room to give.
    auto& size = root.AddComponent<engine::LayoutElement>();
    size.preferredWidth = width;
    size.preferredHeight = height;
    // The card's own graphic takes the tap for the whole card.
    root.AddComponent<engine::Image>().color = theme::invisible;
    return root.AddComponent<ProductCard>();
}

// The height follows from the picture: a preview of 13 units gets 10 more for the captions, 23 in
// all. The card is returned for callers that keep it, as the catalogue row does.
ProductCard& BuildTile(engine::Node& root, float pictureSize)
{
    ProductCard& card = CardRoot(root, pictureSize, pictureSize + productCaptionsHeight);
    // clang-format off
    Build(root,
        Column().name("card").spacing(theme::Units(0.5f)).fill()(
            PictureStack(card, pictureSize),
            Text("", theme::text::body).name("name").fillWidth().bind(card.productName),
            Text("", theme::text::captionSecondary).name("brand").fillWidth().singleLine().bind(card.brandName),
            Text("", theme::text::price).name("price").fillWidth().singleLine().bind(card.price)));
    // clang-format on
    return card;
}

// What a row says when it stands as the end of the timeline.
void BuildEndOfTimeline(engine::Node& root)
{
    // Stretched over its parent instead of sized, so it takes whatever room the row has.
    root.SetName("end_of_timeline");
    root.rect().anchorMin = { 0, 0 };
    root.rect().anchorMax = { 1, 1 };
    // clang-format off
    BuildOn(root,
        Column().name("end_of_timeline").fill().align(Align::Center).spacing(theme::Units(1))(
            Divider(),
            Text(endOfTimelineText, theme::text::bodySecondary).align(Align::Center).fillWidth(),
            Divider()));
    // clang-format on
}

} // namespace

// The with() callback looks up the "filled" child, so it relies on the children being built by
// then and on that name staying the same. It captures `bound` by value because the element is
// built after this function has returned.
Element FavouriteHeart(float size, std::function<void(FavouriteButton&)> bound)
{
    // clang-format off
    return Stack().name("favourite_button").size(size, size)
            .with([bound](engine::Node& node) {
                // Invisible but still a tap target, it makes the whole square respond and not just
                // the heart's shape.
                auto& target = node.AddComponent<engine::Image>();
                target.color = theme::invisible;
                auto& button = node.AddComponent<FavouriteButton>();
                // The toggle only shows the state; the button decides it.
                auto& toggle = node.AddComponent<engine::Toggle>();
                toggle.interactable = false;
                // The toggle switches only this node, so the outline beneath stays visible in both
                // states.
                toggle.graphic = *node.Find("filled");
                button.toogle = toggle;
                // Calling an empty std::function would throw, so a caller may pass none.
                if (bound)
                    bound(button);
            })(
        Free().name("disc").fill().with(AddHeartDisc),
        Icon(icons::HeartOutline, size).name("outline").color(theme::textPrimary),
        Stack().name("filled").size(size, size)(
            Icon(icons::Heart, size).name("glyph").color(theme::error)));
    // clang-format on
}

// The returned card can be dropped, as the component lives on the root.
void BuildProductCard(engine::Node& root)
{
    BuildTile(root, productPictureSize);
}

void BuildProductCardFavourites(engine::Node& root)
{
    BuildTile(root, favouritePictureSize);
}

void BuildProductCardPreview(engine::Node& root)
{
    BuildTile(root, previewPictureSize);
}

// BuildOn makes the root itself the row, so the two cards added as its children are laid out side
// by side, left one first. The row's height is the card width plus the captions, just what
// BuildTile gives each card. The two cells are fixed here; theme::catalogueColumns only enters
// their width.
void BuildCatalogueRow(engine::Node& root)
{
    auto& row = root.AddComponent<CatalogueRow>();
    BuildOn(root,
        Row()
            .name("catalogue_row")
            .fillWidth()
            .height(catalogueRowHeight)
            .spacing(theme::listItemSpacing)
            .align(Align::TopLeft));
    row.leftCard = BuildTile(root.AddChild("product_card"), catalogueCardWidth);
    row.rightCard = BuildTile(root.AddChild("product_card"), catalogueCardWidth);
}

void BuildProductCardRow(engine::Node& root)
{
    ProductCard& card = CardRoot(root, theme::canvasWidth - 2 * theme::safeMargin, productRowHeight);
    // Repaints the graphic that CardRoot made invisible; it remains the tap target of the row.
    root.GetComponent<engine::Image>()->color = theme::raisedSurface;
    // Only the builder function is stored; no end-of-list content is made here.
    card.EndOfScrollTemplate = BuildEndOfTimeline;
    // clang-format off
    Build(root,
        Row().name("card").padding(theme::Units(1)).spacing(theme::Units(2)).align(Align::Left).fill()(
            PictureStack(card, productRowPictureSize),
            Column().name("texts").grow().fillHeight().spacing(theme::Units(0.5f)).align(Align::Left)(
                Text("", theme::text::bodyBold).name("name").fillWidth().bind(card.productName),
                Text("", theme::text::captionSecondary).name("brand").fillWidth().singleLine()
                    .bind(card.brandName),
                Spacer(),
                Text("", theme::text::price).name("price").fillWidth().singleLine().bind(card.price))));
    // Built apart from the card's row so that it takes no space in that layout. At half a unit
    // wide it stays within the row's one-unit padding and does not cover the picture.
    Build(root,
        Free().name("highlight").width(highlightWidth).fillHeight().alignSelf(Align::Left)
            .background(theme::accent).hidden());
    // clang-format on
}

} // namespace quorin
