/*
 * Slides the bottom bar in or out and switches on the matching tab as the current screen changes.
 * ContextChanged checks the new screen against _isVisible and starts a move only when the bar's
 * state has to change, then hands the screen to SelectButton. A move is a single replaceable tween
 * towards a marker node, and dead handles are skipped.
 */
#include "app/core/BottomBarController.h"

#include "app/core/QuorinManager.h"
#include "app/core/contexts/DebugZunel.h"
#include "app/core/contexts/Descubre.h"
#include "app/core/contexts/Guest.h"
#include "app/core/contexts/Profile.h"
#include "app/core/contexts/Search.h"

#include "engine/Time.h"

namespace quorin {
namespace {

// A null context matches none of the casts, so the bar hides for it.
bool ShowsTheBar(const Context* context)
{
    return dynamic_cast<const Descubre*>(context) || dynamic_cast<const Search*>(context)
        || dynamic_cast<const Profile*>(context) || dynamic_cast<const Guest*>(context)
        || dynamic_cast<const DebugZunel*>(context);
}

} // namespace

void BottomBarController::Awake()
{
    QuorinManager::Instance().bottom_bar = this;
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

// Guest and the developer screen have no tab here, so the tab that was on stays on.
void BottomBarController::SelectButton(Context* context)
{
    if (dynamic_cast<Descubre*>(context))
        SwitchOn(descubreToggle);
    else if (dynamic_cast<Search*>(context))
        SwitchOn(searchToggle);
    else if (dynamic_cast<Profile*>(context))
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
    m_move.Kill();
    // With a frame of 0.02 s, speed 0.1 gives a move of 0.2 s and speed 2 one of 0.01 s; a speed
    // of zero or less gives 0 instead of a division by zero.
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
