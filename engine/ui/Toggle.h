#pragma once

#include "engine/DesignEvent.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// An on/off control. `graphic` (the check mark, the selected tab's marker)
// is shown while it is on. In a group, switching one on switches the
// others off, and the last one on stays on unless the group allows none.
class Toggle : public Selectable, public PointerClickHandler {
public:
    DesignEvent<bool> onValueChanged;
    Handle<Node> graphic;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return m_group.getIfAlive(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnEnable() override { RefreshGraphic(); }
    void OnDestroy() override;

private:
    friend class ToggleGroup;

    void Set(bool on, bool notify);
    void RefreshGraphic();

    bool m_isOn { false };
    Handle<ToggleGroup> m_group;
};

} // namespace engine
