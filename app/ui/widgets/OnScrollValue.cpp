/*
 * Subscribes to a scroll view in Awake and checks every action's range at each position change.
 * The done flag holds an action back until a position outside its range clears it.
 */
#include "app/ui/widgets/OnScrollValue.h"

namespace quorin {

void OnScrollValue::Awake()
{
    if (ExtendedScrollRect* scroll = scrollRect.getIfAlive()) {
        const engine::Handle<OnScrollValue> self(*this);
        // Remembered apart from the public scrollRect, so OnDestroy unsubscribes from this view
        // even if scrollRect has changed.
        m_listened = *scroll;
        m_subscription
            = scroll->onValueChanged.Add([self](engine::Vec2 position) { self->OnValueChanged(position); });
    }
}

void OnScrollValue::OnDestroy()
{
    if (ExtendedScrollRect* scroll = m_listened.getIfAlive())
        scroll->onValueChanged.Remove(m_subscription);
}

void OnScrollValue::OnValueChanged(engine::Vec2 position)
{
    for (ActionInfo& info : actions) {
        const float value = info.isVertical ? position.y : position.x;
        if (value >= info.values.x && value <= info.values.y) {
            if (!info.done) {
                info.action.Invoke();
                info.done = true;
            }
        } else {
            info.done = false;
        }
    }
}

} // namespace quorin
