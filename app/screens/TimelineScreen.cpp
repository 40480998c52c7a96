#include "app/screens/TimelineScreen.h"

#include "app/browse/CatalogueHeader.h"
#include "app/screens/CatalogueHeaderTemplate.h"
#include "app/screens/ProductCardTemplate.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/timeline/IncrementalTimeline.h"
#include "app/timeline/TimelineAccess.h"
#include "app/timeline/TimelineTime.h"
#include "app/ui/widgets/AnimatorEvent.h"
#include "app/ui/widgets/PulseAnimation.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace quorin {
namespace {

using namespace layout;

// Labels, by text ID.
constexpr int resyncHintText = 400;
constexpr int resyncListeningText = 401;
constexpr int cancelText = 10;

// Items per page. Pages come one request at a time, and a timeline opened
// at a recognised second shows once all of them are in, so their number is
// the wait after a recognition: 10 000 appearances take 101 requests at 100
// a page (3.4 s in-process, bench_timeline_frame), against 501 (16.7 s) at
// 20. Reading a page of 100 costs its frame little (p95 of the loading
// frames 3.4 % of 16.7 ms); 200 would halve the wait but tripled that.
constexpr int timelinePageSize = 100;
// Under the header, down to the bottom of the screen: the bottom bar is
// hidden while a timeline is open.
constexpr float productsHeight = theme::canvasHeight - catalogueHeaderHeight - catalogueTitlesHeight;
constexpr float pillWidth = theme::Units(13);
constexpr float pillHeight = theme::Units(4);
// The list starts below the pill that floats over its top, and the card
// playing now is placed there: the one before it scrolls away under a band
// of the canvas's colour instead of showing half its title behind the pill.
constexpr float listTop = pillHeight + theme::Units(3);
constexpr float resyncButtonSize = theme::Units(7);
constexpr float hintWidth = theme::Units(26);
constexpr float ringsSize = theme::Units(18);
constexpr int resyncRings = 3;
constexpr int skeletonRows = 4;
// The overlay dims the screen without hiding it.
constexpr engine::Color dim { 0.06f, 0.07f, 0.08f, 0.9f };

void ResyncGlyph(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, 24, colour);
    sketch.Glyph(2, 2, 20, 20, "\u21BB", true);
}

std::function<void(engine::Node&)> Disc(engine::Color colour)
{
    return [colour](engine::Node& node) {
        auto& disc = node.AddComponent<engine::Image>();
        disc.color = colour;
        disc.shape = engine::Image::Shape::Ellipse;
        disc.raycastTarget = false;
    };
}

// A row in the shape of the cards that will arrive.
Element SkeletonRow()
{
    // clang-format off
    return Row().name("skeleton_row").fillWidth().height(productRowHeight).padding(theme::Units(1))
            .spacing(theme::Units(2)).align(Align::Left).background(theme::raisedSurface)(
        Skeleton().size(productRowPictureSize, productRowPictureSize),
        Column().grow().spacing(theme::Units(1)).align(Align::Left)(
            Skeleton().size(theme::Units(24), theme::Units(2)),
            Skeleton().size(theme::Units(12), theme::Units(1.5f)),
            Skeleton().size(theme::Units(8), theme::Units(2))));
    // clang-format on
}

Element LoadingRows()
{
    Element rows = Column().name("loading").fill().padding(theme::safeMargin, 0).spacing(theme::listItemSpacing)
                       .align(Align::Top).background(theme::background);
    Element skeletons = Column().name("skeleton").fillWidth().spacing(theme::listItemSpacing);
    for (int i = 0; i < skeletonRows; ++i)
        skeletons.add(SkeletonRow());
    rows.add(Spacer(listTop));
    rows.add(skeletons);
    return rows;
}

Element ResyncRings(TimelineTime& clock, AnimatorEvent& stopper)
{
    Element rings = Stack().name("rings").size(ringsSize, ringsSize);
    for (int i = 0; i < resyncRings; ++i)
        rings.add(Free().name("ring").fill().with(Disc(theme::accent)));
    return rings.with([&clock, &stopper](engine::Node& node) {
        auto& pulse = node.AddComponent<PulseAnimation>();
        for (engine::Node* ring : node.children()) {
            pulse.rings.push_back(*ring->GetComponent<engine::Image>());
            stopper.animatedCircles.push_back(*ring);
        }
        pulse.SetEnabled(false);
        clock.resyncAnim = pulse;
        stopper.anim = pulse;
    });
}

// Drags that start on the band still move the list below it.
void PassTouches(engine::Node& node)
{
    node.GetComponent<engine::Image>()->raycastTarget = false;
}

void ConfigureList(engine::Node& node)
{
    auto& list = *node.GetComponent<IncrementalTimeline>();
    list.horizontal = false;
    list.vertical = true;
    list.Params.itemTemplate = BuildProductCardRow;
    list.Params.defaultItemSize = productRowHeight;
    list.Params.spacing = theme::listItemSpacing;
    list.Params.paddingStart = listTop;
    list.Params.paddingEnd = theme::Units(12);
    list.Params.preFetchedItemsCount = timelinePageSize;
    node.AddComponent<engine::Image>().color = theme::invisible;
}

// The list's viewport is the room the layout gives it; the stack that
// holds it leaves its size to its anchors.
void StretchList(engine::Node& node)
{
    quorin::StretchToParent(node);
}

} // namespace

void BuildTimelineScreen(engine::Node& root)
{
    quorin::StretchToParent(root);
    engine::Node& background = root.AddChild("background");
    quorin::StretchToParent(background);
    background.AddComponent<engine::Image>().color = theme::background;

    auto& access = root.AddComponent<TimelineAccess>();
    auto& clock = root.AddComponent<TimelineTime>();
    auto& stopper = root.AddComponent<AnimatorEvent>();
    clock.time_bg_automatic = theme::accent;
    clock.time_bg_manual = theme::manualMovement;
    clock.resyncAnimEvent = stopper;
    const engine::Handle<TimelineTime> timer(clock);
    const engine::Handle<TimelineAccess> screen(access);
    engine::Handle<IncrementalTimeline> list;
    engine::Handle<engine::Node> headerNode;

    // clang-format off
    Build(root,
        Column().name("timeline").fill()(
            Free().name("header").fillWidth().height(catalogueHeaderHeight + catalogueTitlesHeight).bind(headerNode)
                .with([](engine::Node& node) { BuildCatalogueHeader(node, false); }),
            Stack().name("products").size(theme::canvasWidth, productsHeight).padding(engine::Padding { theme::safeMargin, theme::safeMargin,
                    theme::Units(1), 0 })(
                ListOf<IncrementalTimeline>().with(ConfigureList).with(StretchList).bind(list),
                LoadingRows(),
                Free().name("past_band").fillWidth().height(listTop - theme::Units(1)).alignSelf(Align::Top)
                    .background(theme::background).with(PassTouches),
                Row().name("time_pill").size(pillWidth, pillHeight).alignSelf(Align::Top).align(Align::Center)
                        .background(theme::accent).bind(clock.time_backgorund)(
                    Text("0:00:00", theme::text::primaryButton).name("time").singleLine().bind(clock.time)),
                Row().name("sync_group").alignSelf(Align::BottomRight).spacing(theme::Units(1))
                        .hidden().bind(clock.sync_group)(
                    Stack().name("sync_dialog").width(hintWidth).padding(theme::Units(1.5f), theme::Units(1))
                            .background(theme::raisedSurface).hidden().bind(clock.sync_dialog)(
                        Text(resyncHintText, theme::text::caption).fillWidth()),
                    Stack().name("resync_button").size(resyncButtonSize, resyncButtonSize)
                            .with([timer](engine::Node& node) {
                                auto& disc = node.AddComponent<engine::Image>();
                                disc.color = theme::accent;
                                disc.shape = engine::Image::Shape::Ellipse;
                                node.AddComponent<engine::Button>().onClick.AddDesignListener(
                                    [timer] { timer->StopEndDrag(); });
                            })(
                        Icon(ResyncGlyph, theme::iconSize).alignSelf(Align::Center).color(theme::background))))));

    Build(root,
        Column().name("resync_mask").fill().align(Align::Center).spacing(theme::Units(3)).background(dim)
                .padding(theme::safeMargin, theme::Units(4)).hidden().bind(clock.resyncMask)(
            Spacer(),
            Stack().name("logo").size(ringsSize, ringsSize).align(Align::Center)(
                ResyncRings(clock, stopper),
                Free().name("circle").size(ringsSize * 0.6f, ringsSize * 0.6f).alignSelf(Align::Center)
                    .with(Disc(theme::accent)),
                Icon(ResyncGlyph, theme::Units(6)).alignSelf(Align::Center).color(theme::background)),
            Text(resyncListeningText, theme::text::heading).align(Align::Top).fillWidth(),
            TextButton(cancelText).name("mask_abort_resync").onClick([screen, timer] {
                screen->AbortResyncSearch();
                timer->AbortResync();
            }),
            Spacer()));
    // clang-format on

    IncrementalTimeline& timeline = list.get();
    timeline.header = *headerNode->GetComponent<CatalogueHeader>();
    timeline.movement = clock;
    timeline.loading = *root.Find("timeline/products/loading");
    timeline.loadingSkeleton = *root.Find("timeline/products/loading/skeleton");
    clock.scroll = timeline;
}

} // namespace quorin
