#include "app/screens/ForegroundScreen.h"

#include "app/base/ChangeContextObserver.h"
#include "app/dev/DebugTimes.h"
#include "app/screens/DevIcons.h"
#include "app/screens/PopUpViews.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/TabLook.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/telemetry/PushNoticeView.h"
#include "app/ui/popups/PopUpsControllerAccess.h"
#include "app/ui/widgets/BottomBarController.h"
#include "app/ui/widgets/OpenContextHelper.h"
#include "app/ui/widgets/longpress.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <string>

namespace quorin {
namespace {

using namespace layout;

// The bar's move lasts one frame divided by this: four frames.
constexpr float bottomBarSpeed = 0.25f;
// The tabs' labels.
constexpr int discoverText = 1;
constexpr int searchText = 2;
constexpr int profileText = 6;

// The behaviour of a built tab: the tap, the toggle and its look.
void AddTab(engine::Node& tab, const std::string& screen)
{
    tab.AddComponent<engine::Image>().color = theme::invisible;
    tab.AddComponent<OpenContextHelper>().contextName = screen;
    auto& toggle = tab.AddComponent<engine::Toggle>();
    toggle.graphic = *tab.Find("selected");
    auto& look = tab.AddComponent<TabLook>();
    look.toggle = toggle;
    look.content = *tab.Find("content");
    tab.Find("selected")->SetActive(false);
}

// The profile tab held down opens the developer screen, the way testers
// find it; the tap that ends the hold opens nothing.
void AddDeveloperEntry(engine::Node& tab)
{
    tab.AddComponent<longpress>().OnLongPress.AddDesignListener([tab = engine::Handle<engine::Node>(tab)] {
        if (OpenContextHelper* helper = tab.alive() ? tab->GetComponent<OpenContextHelper>() : nullptr)
            helper->OpenByEvent("Debug");
    });
}

constexpr float noticeWidth = theme::canvasWidth - 2 * theme::safeMargin;
constexpr float noticeIconSize = theme::Units(4);
// Shown a margin below the top edge; hidden above it, out of sight.
constexpr engine::Vec2 noticeShown { 0, -theme::safeMargin };
constexpr engine::Vec2 noticeHidden { 0, theme::smallPopUpHeight + theme::safeMargin };

// A push message: the small pop-up's shape, the bell on the left, the
// title over the text; a tap takes it away.
Element PushNoticeBanner()
{
    // clang-format off
    return Row().name("push_notice").size(noticeWidth, theme::smallPopUpHeight).alignSelf(Align::Top)
            .offset(noticeHidden).padding(theme::safeMargin, theme::Units(1.5f)).spacing(theme::Units(1.5f))
            .align(Align::Left).background(theme::raisedSurface)
            .with([](engine::Node& node) {
                auto& group = node.AddComponent<engine::CanvasGroup>();
                auto& notice = node.AddComponent<PushNoticeView>();
                notice.canvasGroup = group;
                notice.shownPosition = noticeShown;
                notice.hiddenPosition = noticeHidden;
                notice.title = *node.Find("texts/push_title")->GetComponent<engine::Text>();
                notice.text = *node.Find("texts/push_text")->GetComponent<engine::Text>();
                group.alpha = 0;
                group.blocksRaycasts = group.interactable = false;
                node.AddComponent<engine::Button>().onClick.AddDesignListener(
                    [view = engine::Handle<PushNoticeView>(notice)] { view->Hide(); });
            })(
        Icon(icons::Bell, noticeIconSize).color(theme::accent),
        Column().name("texts").grow().spacing(theme::Units(0.5f))(
            Text(std::string(), theme::text::bodyBold).name("push_title").singleLine().fillWidth(),
            Text(std::string(), theme::text::caption).name("push_text").fillWidth()));
    // clang-format on
}

constexpr float timersWidth = theme::Units(16);
constexpr float timersHeight = theme::Units(8);

// The live timers of a search, over every screen once the developer screen
// switched them on: in the top-right corner, where screens keep their
// margins, see-through, and taps go through them.
Element SearchTimers()
{
    // clang-format off
    return Column().name("debug_times").size(timersWidth, timersHeight).alignSelf(Align::TopRight)
            .offset({ -theme::safeMargin, -theme::Units(1) }).padding(theme::Units(1)).align(Align::TopLeft).background(theme::consoleBackground)
            .with([](engine::Node& node) {
                node.AddComponent<DebugTimes>().times = *node.Find("times")->GetComponent<engine::Text>();
                // Over the screens, it must not take their taps.
                auto& group = node.AddComponent<engine::CanvasGroup>();
                group.blocksRaycasts = group.interactable = false;
            })(
        Text(std::string("total: 00:00\npartició: 00:00\nresultats: 00:00"), theme::text::caption).name("times"));
    // clang-format on
}

// A tab opens its screen when tapped and is a toggle of the bar's group:
// its marker shows, and its icon and label turn accent, while it is on.
Element Tab(const std::string& name, IconDrawing icon, int label, const std::string& screen)
{
    // clang-format off
    return Stack().name(name).grow().fillHeight().with([screen](engine::Node& tab) { AddTab(tab, screen); })(
        Column().name("content").align(Align::Center).spacing(theme::tabIconGap).fill()(
            Icon(std::move(icon)),
            Text(label, theme::text::tab)),
        Free().name("selected").size(theme::tabMarkerWidth, theme::tabMarkerHeight).alignSelf(Align::Top)
            .background(theme::accent));
    // clang-format on
}

} // namespace

void BuildForegroundScreen(engine::Node& root)
{
    StretchToParent(root);
    root.AddComponent<engine::Canvas>().sortingOrder = theme::foregroundSortingOrder;

    // The bar starts out of sight, one bar lower; the first screen that has
    // it shows it.
    const engine::Vec2 below { 0, -theme::bottomBarHeight };
    // clang-format off
    engine::Node& bottomBar = Build(root,
        Free().name("bottomBar").height(theme::bottomBarHeight).alignSelf(Align::Bottom)(
            Free().name("visiblePosition").size(0, 0).alignSelf(Align::Bottom),
            Free().name("hidePosition").size(0, 0).alignSelf(Align::Bottom).offset(below),
            Column().name("bottomBG").height(theme::bottomBarHeight).alignSelf(Align::Bottom).offset(below)
                    .background(theme::raisedSurface)(
                Divider(),
                Row().name("tabs").grow().fillWidth()(
                    Tab("tab_discover", icons::Discover, discoverText, "Descubre"),
                    Tab("tab_search", icons::Search, searchText, "Search"),
                    Tab("tab_profile", icons::Profile, profileText, "Profile")))));
    // clang-format on

    engine::Node& background = *bottomBar.Find("bottomBG");
    auto& tabs = background.AddComponent<engine::ToggleGroup>();
    const auto tab = [&](const char* name) -> engine::Toggle& {
        auto& toggle = *background.Find(std::string("tabs/") + name)->GetComponent<engine::Toggle>();
        toggle.SetGroup(&tabs);
        return toggle;
    };
    auto& controller = bottomBar.AddComponent<BottomBarController>();
    controller.visiblePosition = *bottomBar.Find("visiblePosition");
    controller.hidePosition = *bottomBar.Find("hidePosition");
    controller.bottomBG_transform = background;
    controller.speed = bottomBarSpeed;
    controller.easeType = engine::Ease::OutQuad;
    controller.descubreToggle = tab("tab_discover");
    controller.searchToggle = tab("tab_search");
    controller.profileTogge = tab("tab_profile");
    AddDeveloperEntry(*background.Find("tabs/tab_profile"));

    auto& observer = bottomBar.AddComponent<ChangeContextObserver>();
    observer.onChangeContext.AddDesignListener([bar = engine::Handle<BottomBarController>(controller)](
                                                   Context* context) { bar->ContextChanged(context); });

    // The error pop-up is the big one on the search screen, the small one
    // elsewhere.
    auto& popUps = BuildPopUps(root);
    auto& popUpsObserver = root.AddComponent<ChangeContextObserver>();
    popUpsObserver.onChangeContext.AddDesignListener(
        [views = engine::Handle<PopUpsControllerAccess>(popUps)](
            Context* context) { views->ContextChanged(context); });
    Build(root, SearchTimers());
    Build(root, PushNoticeBanner());
}

} // namespace quorin
