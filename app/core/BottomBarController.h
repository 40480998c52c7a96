#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"

namespace quorin {

class Context;

// The bottom navigation bar: shown on the screens it leads to (discover,
// search, profile, guest, developer), hidden elsewhere, with the tab of the
// current screen selected. It moves `bottomBG_transform` between two marker
// nodes; a tab is selected when its "selected" child is active.
class BottomBarController final : public engine::Component {
public:
    // Bound in the screen design to a context observer.
    void ContextChanged(Context* receivedContext);
    void SelectButton(Context* context);
    // Move the bar without changing what it believes about itself: the
    // manager and some screens call these directly.
    void Display();
    void Hide();

    bool isVisible() const { return _isVisible; }
    // The tab node whose "selected" child is active, if any.
    engine::Node* selectedTab() const;

    engine::Handle<engine::Node> visiblePosition;
    engine::Handle<engine::Node> hidePosition;
    engine::Handle<engine::Node> bottomBG_transform;
    // How fast the bar moves: its move lasts one frame divided by this.
    float speed { 1.0f };
    engine::Handle<engine::Node> descubreToggle;
    engine::Handle<engine::Node> searchToggle;
    engine::Handle<engine::Node> profileTogge;

    static constexpr const char* selectedMarkName = "selected";

protected:
    void Awake() override;

private:
    void MoveTo(const engine::Handle<engine::Node>& marker);
    void SwitchOn(const engine::Handle<engine::Node>& tab);

    bool _isVisible { false };
};

} // namespace quorin
