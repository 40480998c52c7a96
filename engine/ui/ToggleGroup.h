#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <vector>

namespace engine {

class Toggle;

// At most one of its toggles is on (exactly one once any has been, unless
// `allowSwitchOff`).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff { false };

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Switches every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool notify);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> toggles() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;

    bool OnlyOneOnIs(const Toggle& toggle) const;

    std::vector<Handle<Toggle>> m_toggles;
};

} // namespace engine
