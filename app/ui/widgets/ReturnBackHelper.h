#pragma once

#include "engine/Component.h"
#include "engine/input/PointerHandlers.h"

namespace quorin {

// A button that goes back one screen.
class ReturnBackHelper final : public engine::Component, public engine::PointerClickHandler {
public:
    void OnClick();
    // A click whose screen change fails ends there, with the error logged;
    // the current screen stays.
    void OnPointerClick(const engine::PointerEvent&) override;
};

} // namespace quorin
