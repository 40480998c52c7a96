/*
 * Keeps a row of toggles in step with a paged scroll view. Awake subscribes to the view and
 * collects the toggles below this node's children in child order, which makes a toggle's position
 * in the list its page number. Each scroll change then copies the view's current step and switches
 * on that toggle.
 */
#include "app/ui/widgets/Banks.h"

#include "engine/Node.h"

#include <stdexcept>

namespace quorin {

void Banks::Awake()
{
    toggleGroup = node().GetComponent<engine::ToggleGroup>();
    if (ExtendedScrollRect* view = scroll.getIfAlive()) {
        prev_value
            = view->horizontal ? view->horizontalNormalizedPosition() : view->verticalNormalizedPosition();
        const engine::Handle<Banks> self(*this);
        // Remembers which view was subscribed to, so that OnDestroy unsubscribes from that one
        // even if scroll has been pointed elsewhere since.
        m_listened = *view;
        m_subscription
            = view->onValueChanged.Add([self](engine::Vec2 position) { self->ValueChanged(position); });
    }
    for (engine::Node* child : node().children())
        for (engine::Toggle* dot : child->GetComponentsInChildren<engine::Toggle>(true)) {
            dot->SetGroup(toggleGroup.getIfAlive());
            banks.emplace_back(*dot);
        }
    currIndex = 0;
    if (banks.empty())
        throw std::logic_error("Banks on \"" + node().path() + "\" has no toggles to show the pages with");
    SwitchOn(0);
}

void Banks::OnDestroy()
{
    if (ExtendedScrollRect* view = m_listened.getIfAlive())
        view->onValueChanged.Remove(m_subscription);
}

void Banks::SwitchOn(int index)
{
    // An index without a toggle leaves the toggles as they are.
    if (index < 0 || index >= static_cast<int>(banks.size()))
        return;
    if (engine::Toggle* dot = banks[static_cast<std::size_t>(index)].getIfAlive())
        dot->SetIsOn(true);
}

void Banks::ValueChanged(engine::Vec2)
{
    if (ExtendedScrollRect* view = scroll.getIfAlive())
        currIndex = view->currentIDX;
    SwitchOn(currIndex);
}

void Banks::Next()
{
    OnNext.Invoke();
}

void Banks::Previous()
{
    // On the first page nothing changes and OnPrevious is not raised.
    if (currIndex <= 0)
        return;
    --currIndex;
    SwitchOn(currIndex);
    OnPrevious.Invoke();
}

} // namespace quorin
