/*
 * Lays out the media header on the node it is given and hands its parts to a CatalogueHeader
 * component there. The layout binds the year, duration and description texts straight into the
 * component, while the backdrop's picture and skeleton are made by hand in a callback of the
 * layout. No media data is filled in here: the texts start empty and the picture invisible, with a
 * pulsing block over it.
 */
#include "app/screens/CatalogueHeaderTemplate.h"

#include "app/browse/CatalogueHeader.h"
#include "app/screens/layout/Layout.h"
#include "app/ui/widgets/SkeletHelper.h"

#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"

namespace quorin {
namespace {

using namespace layout;

void AddBackdrop(engine::Node& node, CatalogueHeader& header)
{
    auto& picture = node.AddComponent<engine::RawImage>();
    picture.color = theme::invisible;
    picture.raycastTarget = false;
    header.headerImage = picture;
    engine::Node& skeleton = node.AddChild("skeleton");
    // Anchors at opposite corners tie the block to the backdrop's size, whatever the screen's
    // width.
    skeleton.rect().anchorMin = { 0, 0 };
    skeleton.rect().anchorMax = { 1, 1 };
    auto& block = skeleton.AddComponent<engine::Image>();
    block.color = theme::skeletonLow;
    block.raycastTarget = false;
    auto& pulse = skeleton.AddComponent<SkeletHelper>();
    pulse.image = block;
    pulse.first = theme::skeletonLow;
    pulse.second = theme::skeletonHigh;
    pulse.duration = 1;
    header.imageSkeleton = skeleton;
}

} // namespace

void BuildCatalogueHeader(engine::Node& root, bool withDescription)
{
    auto& header = root.AddComponent<CatalogueHeader>();
    // `titles` is a list, so the text is bound to a local handle and added once the layout has
    // filled it.
    engine::Handle<engine::Text> title;
    // clang-format off
    BuildOn(root,
        Column().name("catalogue_header").fillWidth()(
            Free().name("backdrop").fillWidth().height(catalogueHeaderHeight)
                .with([&header](engine::Node& node) { AddBackdrop(node, header); }),
            Column().name("titles").fillWidth().height(catalogueTitlesHeight)
                    .padding(theme::safeMargin, theme::Units(1)).spacing(theme::Units(0.5f)).align(Align::Left)(
                Text("", theme::text::title).name("title").fillWidth().singleLine().bind(title),
                Row().name("facts").spacing(theme::Units(2))(
                    Text("", theme::text::captionSecondary).name("year").singleLine().bind(header.year),
                    Text("", theme::text::captionSecondary).name("duration").singleLine()
                        .bind(header.duration))),
            Column().name("about").fillWidth().padding(theme::safeMargin, theme::Units(1))(
                Text("", theme::text::bodySecondary).name("description").fillWidth().bind(header.description))));
    // clang-format on
    header.titles.push_back(title);
    // The layout sits on root itself, so the path starts at its children. The description is only
    // switched off: its node and the header's handle to it remain.
    if (!withDescription)
        root.Find("about")->SetActive(false);
}

} // namespace quorin
