/*
 * Turns context changes into bar moves and tab switches. ContextChanged compares the context's
 * name with a fixed list, slides the bar only when its visibility has to change, then selects the
 * matching tab. Display and Hide share one tween through MoveTo and leave the visibility flag to
 * ContextChanged.
 */
#include "app/ui/widgets/BottomBarController.h"

#include "app/base/Context.h"
#include "app/ui/widgets/WidgetsHost.h"

#include "engine/Time.h"

#include <string_view>

namespace quorin {
namespace {

// Each screen's context is registered under the name its data gives it, so
// the name tells the screen as surely as the context's class would.
bool Is(const Context* context, std::string_view screen)
{
    // A null context matches no name, so it hides the bar and leaves the tabs alone.
    return context && context->getContextName() == screen;
}

bool ShowsTheBar(const Context* context)
{
    return Is(context, "Descubre") || Is(context, "Search") || Is(context, "Profile") || Is(context, "Guest")
        || Is(context, "Debug");
}

} // namespace

void BottomBarController::Awake()
{
    WidgetsHost::Current().SetBottomBar(*this);
    SwitchOn(descubreToggle);
}

void BottomBarController::ContextChanged(Context* receivedContext)
{
    if (ShowsTheBar(receivedContext)) {
        if (!_isVisible) {
            Display();
            _isVisible = true;
        }
    } else if (_isVisible) {
        Hide();
        _isVisible = false;
    }
    SelectButton(receivedContext);
}

void BottomBarController::SelectButton(Context* context)
{
    // Guest and Debug show the bar but have no tab here, so the tab that was on stays on.
    if (Is(context, "Descubre"))
        SwitchOn(descubreToggle);
    else if (Is(context, "Search"))
        SwitchOn(searchToggle);
    else if (Is(context, "Profile"))
        SwitchOn(profileTogge);
}

void BottomBarController::Display()
{
    MoveTo(visiblePosition);
}

void BottomBarController::Hide()
{
    MoveTo(hidePosition);
}

engine::Node* BottomBarController::selectedTab() const
{
    for (const auto* tab : { &descubreToggle, &searchToggle, &profileTogge })
        if (engine::Toggle* toggle = tab->getIfAlive(); toggle && toggle->isOn())
            return &toggle->node();
    return nullptr;
}

void BottomBarController::MoveTo(const engine::Handle<engine::Node>& marker)
{
    engine::Node* bar = bottomBG_transform.getIfAlive();
    engine::Node* target = marker.getIfAlive();
    if (!bar || !target)
        return;
    // Two live tweens would pull the bar to different places, so the old one ends first.
    m_move.Kill();
    // A 0.02 second frame with speed 0.1 gives a 0.2 second move; a speed of 0 or less gives a
    // duration of 0 instead of a division by zero.
    const double seconds = speed > 0 ? engine::Time::Current().deltaTime() / static_cast<double>(speed) : 0.0;
    m_move = engine::Tween::Move(*bar, target->rect().position, seconds, easeType);
}

// The tabs are one toggle group: switching one on switches the others off.
void BottomBarController::SwitchOn(const engine::Handle<engine::Toggle>& tab)
{
    if (engine::Toggle* toggle = tab.getIfAlive())
        toggle->SetIsOn(true);
}

} // namespace quorin
