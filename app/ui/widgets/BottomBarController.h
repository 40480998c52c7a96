#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"

namespace quorin {

class Context;

// The bottom navigation bar: shown on the screens it leads to (discover,
// search, profile, guest, developer), hidden elsewhere, with the tab of the
// current screen switched on. It moves `bottomBG_transform` to the place of
// one of two marker nodes.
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
    // The node of the tab that is on, if any.
    engine::Node* selectedTab() const;

    engine::Handle<engine::Node> visiblePosition;
    engine::Handle<engine::Node> hidePosition;
    engine::Handle<engine::Node> bottomBG_transform;
    // A move lasts the last frame's duration divided by this.
    float speed { 1.0f };
    engine::Ease easeType { engine::Ease::OutQuad };
    engine::Handle<engine::Toggle> descubreToggle;
    engine::Handle<engine::Toggle> searchToggle;
    engine::Handle<engine::Toggle> profileTogge;

protected:
    void Awake() override;

private:
    void MoveTo(const engine::Handle<engine::Node>& marker);
    static void SwitchOn(const engine::Handle<engine::Toggle>& tab);

    bool _isVisible { false };
    // The move under way: a new one replaces it, so the last call wins.
    engine::TweenRef m_move;
};

} // namespace quorin
