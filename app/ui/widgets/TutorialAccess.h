#pragma once

#include "app/ui/widgets/CanvasGroupToggle.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/input/PointerEvent.h"

#include <vector>

namespace quorin {

// The tutorial's pager: one set of pages for a user who is logged in,
// another for a newcomer; a drag to the left turns to the next page, to the
// right to the previous one.
class TutorialAccess : public engine::Component {
public:
    int _current { 0 };
    std::vector<engine::Handle<CanvasGroupToggle>> subContexts;
    std::vector<engine::Handle<CanvasGroupToggle>> subContextsNewAccount;
    std::vector<engine::Handle<CanvasGroupToggle>> subContextsHasAccount;
    std::vector<engine::Handle<engine::Node>> hasAccountPanels;
    std::vector<engine::Handle<engine::Node>> newAccountPanels;

    void Drag(const engine::PointerEvent& event);
    void SetSubContext(int index);

protected:
    void Awake() override;
};

} // namespace quorin
