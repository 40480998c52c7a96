#include "app/screens/MediaCardTemplate.h"

#include "app/screens/Theme.h"
#include "app/search/MediaCard.h"
#include "app/ui/widgets/SkeletHelper.h"

#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace quorin {
namespace {

constexpr float titleHeight = 3 * theme::grid;
constexpr float yearHeight = 2 * theme::grid;

engine::Text& AddLabel(engine::Node& card, const std::string& name, float top, float height, int size)
{
    engine::Node& node = card.AddChild(name);
    node.rect().anchorMin = node.rect().anchorMax = { 0.5f, 1 };
    node.rect().pivot = { 0.5f, 1 };
    node.rect().position = { 0, -top };
    node.rect().size = { theme::posterWidth, height };
    auto& label = node.AddComponent<engine::Text>();
    label.fontSize = size;
    label.color = theme::textPrimary;
    label.raycastTarget = false;
    return label;
}

} // namespace

void BuildMediaCard(engine::Node& root)
{
    root.SetName("mediaCard");
    root.rect().size = { theme::posterWidth, theme::posterHeight + titleHeight + yearHeight };
    // The card's own graphic takes the tap for the whole card.
    root.AddComponent<engine::Image>().color = theme::invisible;
    auto& card = root.AddComponent<MediaCard>();

    engine::Node& frame = root.AddChild("posterFrame");
    frame.rect().anchorMin = frame.rect().anchorMax = { 0.5f, 1 };
    frame.rect().pivot = { 0.5f, 1 };
    frame.rect().size = { theme::posterWidth, theme::posterHeight };
    auto& frameImage = frame.AddComponent<engine::Image>();
    frameImage.color = theme::divider;
    frameImage.raycastTarget = false;

    engine::Node& poster = frame.AddChild("poster");
    poster.rect().anchorMin = { 0, 0 };
    poster.rect().anchorMax = { 1, 1 };
    poster.rect().size = { -2 * theme::posterFrame, -2 * theme::posterFrame };
    auto& posterImage = poster.AddComponent<engine::RawImage>();
    posterImage.color = theme::raisedSurface;
    posterImage.raycastTarget = false;
    card.mediaImage = posterImage;

    engine::Node& skeleton = poster.AddChild("skeleton");
    skeleton.rect().anchorMin = { 0, 0 };
    skeleton.rect().anchorMax = { 1, 1 };
    auto& skeletonImage = skeleton.AddComponent<engine::Image>();
    skeletonImage.color = theme::skeletonLow;
    skeletonImage.raycastTarget = false;
    auto& pulse = skeleton.AddComponent<SkeletHelper>();
    pulse.image = skeletonImage;
    pulse.first = theme::skeletonLow;
    pulse.second = theme::skeletonHigh;
    card.imageSkeleton = skeleton;

    engine::Text& name = AddLabel(root, "name", theme::posterHeight, titleHeight, theme::bodySize);
    name.bold = true;
    name.wrap = false;
    card.mediaName = name;
    engine::Text& year
        = AddLabel(root, "year", theme::posterHeight + titleHeight, yearHeight, theme::captionSize);
    year.color = theme::textSecondary;
    card.year = year;
}

} // namespace quorin
