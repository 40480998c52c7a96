#include "app/screens/ForegroundScreen.h"

#include "app/core/BottomBarController.h"
#include "app/core/ChangeContextObserver.h"
#include "app/core/OpenContextHelper.h"
#include "app/screens/Theme.h"

#include <string>

namespace quorin {
namespace {

// The bar's move lasts one frame divided by this: four frames.
constexpr float bottomBarSpeed = 0.25f;

engine::Node& AddTab(engine::Node& bar, const std::string& name, const std::string& screen, int index)
{
    const float tabWidth = theme::canvasWidth / theme::bottomBarTabs;
    engine::Node& tab = bar.AddChild(name);
    tab.rect().anchorMin = tab.rect().anchorMax = { 0, 0.5f };
    tab.rect().size = { tabWidth, theme::bottomBarHeight };
    tab.rect().position = { tabWidth * (static_cast<float>(index) + 0.5f), 0 };
    tab.AddComponent<OpenContextHelper>().contextName = screen;
    engine::Node& selected = tab.AddChild(BottomBarController::selectedMarkName);
    selected.SetActive(false);
    return tab;
}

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
    root.rect().size = { theme::canvasWidth, theme::canvasHeight };

    engine::Node& bottomBar = root.AddChild("bottomBar");
    bottomBar.rect().anchorMin = { 0, 0 };
    bottomBar.rect().anchorMax = { 1, 0 };
    bottomBar.rect().pivot = { 0.5f, 0 };
    bottomBar.rect().size = { 0, theme::bottomBarHeight };

    engine::Node& visible = AddMarker(bottomBar, "visiblePosition", 0);
    engine::Node& hidden = AddMarker(bottomBar, "hidePosition", -theme::bottomBarHeight);

    // The bar starts out of sight; the first screen that has it shows it.
    engine::Node& background = AddMarker(bottomBar, "bottomBG", -theme::bottomBarHeight);
    background.rect().size = { theme::canvasWidth, theme::bottomBarHeight };

    auto& controller = bottomBar.AddComponent<BottomBarController>();
    controller.visiblePosition = visible;
    controller.hidePosition = hidden;
    controller.bottomBG_transform = background;
    controller.speed = bottomBarSpeed;
    controller.descubreToggle = AddTab(background, "descubreTab", "Descubre", 0);
    controller.searchToggle = AddTab(background, "searchTab", "Search", 1);
    controller.profileTogge = AddTab(background, "profileTab", "Profile", 2);

    auto& observer = bottomBar.AddComponent<ChangeContextObserver>();
    observer.onChangeContext.AddDesignListener([bar = engine::Handle<BottomBarController>(controller)](
                                                   Context* context) { bar->ContextChanged(context); });
}

} // namespace quorin
