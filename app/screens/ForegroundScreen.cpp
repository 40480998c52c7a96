/*
 * Builds the bottom bar on a canvas with its own sorting order. The bar node itself stays put and
 * carries the controller; the background child, which holds the tabs, is what the controller moves
 * between two marker nodes. Context changes reach the controller through an observer on the same
 * node, and the three tabs share one toggle group.
 */
#include "app/screens/ForegroundScreen.h"

#include "app/core/BottomBarController.h"
#include "app/core/ChangeContextObserver.h"
#include "app/core/OpenContextHelper.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <string>

namespace quorin {
namespace {

// The bar's move lasts one frame divided by this: four frames.
constexpr float bottomBarSpeed = 0.25f;

// A tab opens its screen when tapped and is a toggle of the bar's group; its
// marker shows while it is on.
engine::Toggle& AddTab(engine::Node& bar, engine::ToggleGroup& group, const std::string& name,
    const std::string& screen, int index)
{
    // The tabs split the canvas width evenly, and each is placed by its middle: index 0 sits half
    // a tab width from the left edge, index 1 one and a half.
    const float tabWidth = theme::canvasWidth / theme::bottomBarTabs;
    engine::Node& tab = bar.AddChild(name);
    tab.rect().anchorMin = tab.rect().anchorMax = { 0, 0.5f };
    tab.rect().size = { tabWidth, theme::bottomBarHeight };
    tab.rect().position = { tabWidth * (static_cast<float>(index) + 0.5f), 0 };
    tab.AddComponent<engine::Image>().color = theme::invisible;
    tab.AddComponent<OpenContextHelper>().contextName = screen;

    engine::Node& marker = tab.AddChild("selected");
    marker.rect().anchorMin = { 0, 0 };
    marker.rect().anchorMax = { 1, 0 };
    marker.rect().pivot = { 0.5f, 0 };
    // The anchors already span the tab's full width, so a width of 0 here means no extra width,
    // not an invisible marker.
    marker.rect().size = { 0, theme::tabMarkerHeight };
    auto& markerImage = marker.AddComponent<engine::Image>();
    markerImage.color = theme::accent;
    // The marker lies over the tab's lower edge and must not catch taps meant for the tab.
    markerImage.raycastTarget = false;
    marker.SetActive(false);

    auto& toggle = tab.AddComponent<engine::Toggle>();
    toggle.graphic = marker;
    toggle.SetGroup(&group);
    return toggle;
}

// A node anchored by its bottom centre to the parent's bottom edge. The two positions and the
// background all use it, so their y values are directly comparable.
engine::Node& AddMarker(engine::Node& parent, const std::string& name, float y)
{
    engine::Node& marker = parent.AddChild(name);
    marker.rect().anchorMin = marker.rect().anchorMax = { 0.5f, 0 };
    marker.rect().pivot = { 0.5f, 0 };
    marker.rect().position = { 0, y };
    return marker;
}

} // namespace

void BuildForegroundScreen(engine::Node& root)
{
    StretchToParent(root);
    root.AddComponent<engine::Canvas>().sortingOrder = theme::foregroundSortingOrder;

    engine::Node& bottomBar = root.AddChild("bottomBar");
    bottomBar.rect().anchorMin = { 0, 0 };
    bottomBar.rect().anchorMax = { 1, 0 };
    bottomBar.rect().pivot = { 0.5f, 0 };
    bottomBar.rect().size = { 0, theme::bottomBarHeight };

    engine::Node& visible = AddMarker(bottomBar, "visiblePosition", 0);
    // One full bar height below the visible position, which puts the bar's top edge exactly on the
    // parent's bottom edge.
    engine::Node& hidden = AddMarker(bottomBar, "hidePosition", -theme::bottomBarHeight);

    // The bar starts out of sight; the first screen that has it shows it.
    engine::Node& background = AddMarker(bottomBar, "bottomBG", -theme::bottomBarHeight);
    background.rect().size = { theme::canvasWidth, theme::bottomBarHeight };
    background.AddComponent<engine::Image>().color = theme::raisedSurface;
    auto& tabs = background.AddComponent<engine::ToggleGroup>();

    auto& controller = bottomBar.AddComponent<BottomBarController>();
    controller.visiblePosition = visible;
    controller.hidePosition = hidden;
    controller.bottomBG_transform = background;
    controller.speed = bottomBarSpeed;
    controller.easeType = engine::Ease::OutQuad;
    controller.descubreToggle = AddTab(background, tabs, "descubreTab", "Descubre", 0);
    controller.searchToggle = AddTab(background, tabs, "searchTab", "Search", 1);
    controller.profileTogge = AddTab(background, tabs, "profileTab", "Profile", 2);

    auto& observer = bottomBar.AddComponent<ChangeContextObserver>();
    // The listener holds a handle to the controller instead of the local reference, which is gone
    // once this function returns.
    observer.onChangeContext.AddDesignListener([bar = engine::Handle<BottomBarController>(controller)](
                                                   Context* context) { bar->ContextChanged(context); });
}

} // namespace quorin
