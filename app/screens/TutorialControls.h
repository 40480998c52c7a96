#pragma once

#include "app/l10n/TextComponent.h"
#include "app/ui/widgets/TutorialAccess.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Image.h"

#include <vector>

namespace quorin {

// The tutorial's footer: the page dots follow the pager's page, however it
// was turned, and the next button turns the page or, on the last one,
// clicks `enter`, the design's button into the app (its open-screen helper
// knows to go back to the profile screen when the tutorial came from there).
class TutorialControls : public engine::Component {
public:
    engine::Handle<TutorialAccess> pager;
    // One per page of the longest set; those past the pager's pages hide.
    std::vector<engine::Handle<engine::Image>> dots;
    engine::Handle<TextComponent> nextLabel;
    engine::Handle<engine::Node> enter;
    int nextText { -1 };
    int enterText { -1 };

    void Next();

protected:
    void Start() override { Refresh(); }
    void LateUpdate() override;

private:
    void Refresh();
    bool OnLastPage(const TutorialAccess& access) const;

    int m_shownPage { -1 };
};

// Turns the tutorial's pages by swipes: the whole drag, once it ends, goes
// to the pager, so one swipe turns one page.
class TutorialSwipe : public engine::Component, public engine::DragHandler, public engine::EndDragHandler {
public:
    engine::Handle<TutorialAccess> pager;

    void OnDrag(const engine::PointerEvent&) override { }
    void OnEndDrag(const engine::PointerEvent& event) override;
};

} // namespace quorin
