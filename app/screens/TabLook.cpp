#include "app/screens/TabLook.h"

#include "app/screens/Theme.h"
#include "app/screens/layout/Tint.h"

namespace quorin {

void TabLook::LateUpdate()
{
    const engine::Toggle* tab = toggle.getIfAlive();
    if (tab && tab->isOn() != m_shownOn)
        Refresh();
}

void TabLook::Refresh()
{
    const engine::Toggle* tab = toggle.getIfAlive();
    engine::Node* drawn = content.getIfAlive();
    if (!tab || !drawn)
        return;
    m_shownOn = tab->isOn();
    layout::Tint(*drawn, m_shownOn ? theme::accent : theme::text::tab.color);
}

} // namespace quorin
