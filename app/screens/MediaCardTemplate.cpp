/*
 * Builds the media card: a root of fixed size with an invisible graphic for taps, a framed poster
 * under a pulsing skeleton, and two lines of text. BuildMediaCard and MediaCardTemplate both end
 * in BuildCard and differ only in the poster's width. The MediaCard component is given the poster,
 * the skeleton and the texts, which start without content.
 */
#include "app/screens/MediaCardTemplate.h"

#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/search/MediaCard.h"
#include "app/ui/widgets/SkeletHelper.h"

#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"

namespace quorin {
namespace {

using namespace layout;

// The poster the card fills, and the skeleton over it until it arrives.
void AddPoster(engine::Node& node, MediaCard& card)
{
    auto& poster = node.AddComponent<engine::RawImage>();
    poster.color = theme::raisedSurface;
    // The poster and the skeleton lie over the root's graphic, so both are left out of hit testing
    // to let the tap reach it.
    poster.raycastTarget = false;
    card.mediaImage = poster;

    engine::Node& skeleton = node.AddChild("skeleton");
    // Anchors from 0 to 1 stretch the skeleton over the whole poster, whatever width the card was
    // built with.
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
    card.imageSkeleton = skeleton;
}

void BuildCard(engine::Node& root, float posterWidth)
{
    // A poster 100 wide becomes 150 high, and the card adds mediaCardCaptionsHeight below that.
    const float posterHeight = posterWidth * posterAspect;
    root.SetName("media_card");
    root.rect().size = { posterWidth, posterHeight + mediaCardCaptionsHeight };
    auto& size = root.AddComponent<engine::LayoutElement>();
    size.preferredWidth = root.rect().size.x;
    size.preferredHeight = root.rect().size.y;
    // The card's own graphic takes the tap for the whole card.
    root.AddComponent<engine::Image>().color = theme::invisible;
    // Added before the tree is built, because AddPoster and the bind calls fill in its members.
    auto& card = root.AddComponent<MediaCard>();

    // clang-format off
    Build(root,
        Column().name("card").spacing(theme::Units(0.5f)).fill()(
            Stack().name("posterFrame").size(posterWidth, posterHeight).padding(theme::posterFrame)
                    .background(theme::divider)(
                Free().name("poster").fill().with([&card](engine::Node& poster) { AddPoster(poster, card); })),
            Text("", theme::text::bodyBold).name("name").fillWidth().bind(card.mediaName),
            Text("", theme::text::captionSecondary).name("year").fillWidth().bind(card.year)));
    // clang-format on
}

} // namespace

void BuildMediaCard(engine::Node& root)
{
    BuildCard(root, theme::posterWidth);
}

engine::Template MediaCardTemplate(float posterWidth)
{
    // The width is captured by value, as the template is run after this call has returned.
    return [posterWidth](engine::Node& root) { BuildCard(root, posterWidth); };
}

} // namespace quorin
