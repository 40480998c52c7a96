#pragma once

#include "engine/Component.h"

namespace engine {

// A control the user acts on. It reacts only while interactable: its own
// flag on, no group fader above it switched off, active and enabled.
class Selectable : public Component {
public:
    bool interactable { true };

    bool IsInteractable() const;
};

} // namespace engine
