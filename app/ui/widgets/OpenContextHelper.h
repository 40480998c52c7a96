#pragma once

#include "engine/Component.h"
#include "engine/input/PointerHandlers.h"

#include <string>

namespace quorin {

// A button that opens a screen by name. A tutorial opened from the profile
// screen leads back to the profile screen through its button to the
// discover screen.
class OpenContextHelper final : public engine::Component, public engine::PointerClickHandler {
public:
    void OnClick();
    // A click whose screen change fails ends there, with the error logged;
    // the current screen stays.
    void OnPointerClick(const engine::PointerEvent&) override;
    // For events wired in the screen designs.
    void OpenByEvent(const std::string& contextToOpen);

    // Set in the screen design.
    std::string contextName;

    // Shared by every such button.
    static inline std::string lastContext;
    static inline bool cameToTutorialFromProfile { false };
};

} // namespace quorin
