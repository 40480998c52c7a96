/*
 * Keeps handles to the toggles that registered and enforces that switching one on switches the
 * others off. toggles() resolves the handles into a separate list of the live ones, so a listener
 * that registers or unregisters a toggle does not change the list being walked.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    const Handle<Toggle> handle(toggle);
    if (std::find(m_toggles.begin(), m_toggles.end(), handle) == m_toggles.end())
        m_toggles.push_back(handle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    const Handle<Toggle> handle(toggle);
    std::erase(m_toggles, handle);
}

std::vector<Toggle*> ToggleGroup::toggles() const
{
    std::vector<Toggle*> alive;
    for (const auto& handle : m_toggles)
        if (Toggle* toggle = handle.getIfAlive())
            alive.push_back(toggle);
    return alive;
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify)
{
    for (Toggle* other : toggles()) {
        if (other == &on || !other->isOn())
            continue;
        // Written directly rather than through Set, so the rule about the last one on is not
        // consulted.
        other->m_isOn = false;
        other->RefreshGraphic();
        if (notify)
            other->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const
{
    const auto all = toggles();
    return std::any_of(all.begin(), all.end(), [](const Toggle* toggle) { return toggle->isOn(); });
}

void ToggleGroup::SetAllTogglesOff()
{
    const bool allowed = allowSwitchOff;
    // Without this Set would refuse to switch off the last one on.
    allowSwitchOff = true;
    for (Toggle* toggle : toggles())
        toggle->SetIsOn(false);
    allowSwitchOff = allowed;
}

bool ToggleGroup::OnlyOneOnIs(const Toggle& toggle) const
{
    for (const Toggle* other : toggles())
        if (other != &toggle && other->isOn())
            return false;
    // False as well when the toggle itself is off.
    return toggle.isOn();
}

} // namespace engine
