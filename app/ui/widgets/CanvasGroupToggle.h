#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/CanvasGroup.h"

namespace quorin {

// Shows or hides a subtree through its group fader.
class CanvasGroupToggle : public engine::Component {
public:
    // The group on this node when the design sets none.
    engine::Handle<engine::CanvasGroup> canvasGroup;

    void Display();
    void Hide();

private:
    engine::CanvasGroup* Group();
};

} // namespace quorin
