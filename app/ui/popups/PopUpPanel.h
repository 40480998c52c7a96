#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/CanvasGroup.h"

namespace quorin {

// A fixed pop-up of the screen design (need login, too many requests, ...):
// its group's three switches go together, so a hidden panel neither shows
// nor takes a tap. Its texts and buttons are the design's.
class PopUpPanel final : public engine::Component {
public:
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool isShown() const { return m_shown; }

    // Set by the design.
    engine::Handle<engine::CanvasGroup> canvasGroup;

private:
    void SetVisible(bool visible);

    bool m_shown { false };
};

} // namespace quorin
