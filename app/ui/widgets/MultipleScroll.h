#pragma once

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/input/EventDispatch.h"
#include "engine/ui/Ease.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"

#include <vector>

namespace quorin {

// A scroll view that lives among other scroll views: a drag that goes across
// its own axes is handed to the scroll views around it, and a drag along
// them stops the scroll views inside it. It moves its content only through
// the three _Custom hooks, which ExtendedScrollRect fills in.
class MultipleScroll : public engine::ScrollView {
public:
    enum class SwipeDirection { Left = 0, Right = 1, Up = 2, Down = 3 };
    enum class ScrollDirection { Horizontal = 0, Vertical = 1 };

    // Seconds of the animated moves (back to the start, one step).
    static constexpr double moveSeconds = 0.5;

    SwipeDirection swipeDirection { SwipeDirection::Left };
    ScrollDirection scrollDirection { ScrollDirection::Horizontal };
    engine::Ease easeType { engine::Ease::OutFlash };
    engine::Handle<engine::Scrollbar> scrollbar;
    float previousPosX { 0 };
    float previousPosY { 0 };
    // Normalised position change per second at the last value change.
    engine::Vec2 speed {};
    std::vector<engine::Handle<engine::Node>> children;
    int elementsVisible { 3 };
    bool isDragging { false };
    bool restartOnEnable { false };
    bool acceptManualInput { true };
    bool interactable { true };
    bool routeToParent { false };
    bool parentIsMoving { false };

    void RestartScrollValue();
    void UpdateScrollbar(engine::Vec2 position);
    void GetChildren();
    void StopChildren();

    static SwipeDirection SwipeDirectionOf(engine::Vec2 delta);

    void OnInitializePotentialDrag(const engine::PointerEvent& event) override;
    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;

    // The scroll view's own handling, unless an enclosing view is moving.
    void ScrollRect_OnBeginDrag(const engine::PointerEvent& event);
    void ScrollRect_OnDrag(const engine::PointerEvent& event);
    void ScrollRect_OnEndDrag(const engine::PointerEvent& event);

protected:
    virtual void OnBeginDrag_Custom(const engine::PointerEvent&) { }
    virtual void OnDrag_Custom(const engine::PointerEvent&) { }
    virtual void OnEndDrag_Custom(const engine::PointerEvent&) { }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    // Every component of the enclosing nodes that handles `Handler` gets
    // the event, except on nodes whose MultipleScroll refuses handed drags.
    template <class Handler, class Call> void DoForParents(Call call)
    {
        if (!interactable)
            return;
        for (engine::Node* up = node().parent(); up; up = up->parent()) {
            const auto* scroll = up->GetComponent<MultipleScroll>();
            if (scroll && !scroll->acceptManualInput)
                continue;
            for (Handler* handler : engine::EventDispatch::HandlersOn<Handler>(*up))
                call(*handler);
        }
    }

private:
    void OnValueChanged(engine::Vec2 position);

    bool m_movedThisFrame { false };
};

} // namespace quorin
