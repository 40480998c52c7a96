#pragma once

#include "engine/DesignEvent.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    DesignEvent<> onClick;

    // What a click does, for code that presses the button itself.
    void Press()
    {
        if (IsInteractable())
            onClick.Invoke();
    }

    void OnPointerClick(const PointerEvent&) override { Press(); }
};

} // namespace engine
