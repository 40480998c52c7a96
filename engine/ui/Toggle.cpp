/*
 * Clicks and the public setters both end in Set, which asks the group before switching off and
 * tells it after switching on. The group writes m_isOn directly when it switches the others off,
 * without passing through Set.
 */
#include "engine/ui/Toggle.h"

#include "engine/Node.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* newGroup)
{
    if (ToggleGroup* old = group())
        old->UnregisterToggle(*this);
    m_group = newGroup;
    if (newGroup) {
        newGroup->RegisterToggle(*this);
        // A toggle that joins while on wins: those already on go off, with their events.
        if (m_isOn)
            newGroup->NotifyToggleOn(*this, true);
    }
}

void Toggle::OnPointerClick(const PointerEvent&)
{
    if (IsInteractable())
        SetIsOn(!m_isOn);
}

void Toggle::Set(bool on, bool notify)
{
    if (on == m_isOn)
        return;
    ToggleGroup* inGroup = group();
    if (!on && inGroup && inGroup->enabled() && !inGroup->allowSwitchOff && inGroup->OnlyOneOnIs(*this))
        return;
    m_isOn = on;
    RefreshGraphic();
    // The others switch off, and their events run, before this toggle's own event.
    if (on && inGroup)
        inGroup->NotifyToggleOn(*this, notify);
    if (notify)
        onValueChanged.Invoke(m_isOn);
}

void Toggle::RefreshGraphic()
{
    if (Node* mark = graphic.getIfAlive())
        mark->SetActive(m_isOn);
}

void Toggle::OnDestroy()
{
    if (ToggleGroup* inGroup = group())
        inGroup->UnregisterToggle(*this);
}

} // namespace engine
