#pragma once

#include "app/ui/widgets/MultipleScroll.h"

#include "engine/Routine.h"
#include "engine/RoutineRef.h"

#include <vector>

namespace quorin {

// A MultipleScroll with a movement policy: free, one step per swipe (by a
// step count, by a step value, by a list of positions, or by a count derived
// from the items), or free with a snap to the nearest item once a fling has
// slowed down.
class ExtendedScrollRect : public MultipleScroll {
public:
    // Shadows the scroll view's elastic/clamped setting (which MultipleScroll
    // keeps clamped): the names are the screen designs'.
    enum class MovementType {
        Default = 0,
        ByStep = 1,
        ByValue = 2,
        Custom = 3,
        AutomaticStep = 4,
        Magnetic = 5
    };

    MovementType movementType { MovementType::Default };
    engine::Vec2 contentSizeOffset {};
    int currentIDX { 0 };
    std::vector<float> customSteps;
    int steps { 0 };
    float step { 0.2f };
    // Normalised positions per second under which a fling counts as stopped.
    float sensitivity { 0.1f };
    float timeToRecolocate { 0.25f };

    // Seconds AdaptContentSize leaves the layout to settle first.
    static constexpr double layoutSettleSeconds = 0.25;

    void GoToStep(int target);
    void GoToValue(float value);
    void SetValue(engine::Vec2 value);
    // Sizes the content to its children once the layout has settled.
    void AdaptContentSize();

    int GetCurrentStep() const { return currentIDX; }
    float CurrentValue() const;
    int MaxSteps() const;
    int PreviousCurrentIndex() const;
    int NextCurrentIndex() const;

protected:
    void Awake() override;
    void OnBeginDrag_Custom(const engine::PointerEvent& event) override;
    void OnDrag_Custom(const engine::PointerEvent& event) override;
    void OnEndDrag_Custom(const engine::PointerEvent& event) override;

private:
    bool IsStepType() const;
    void SetUpSteps();
    // Tweens the enabled axis (horizontal first) to CurrentValue.
    void MoveToCurrentValue();
    engine::Routine Snap();

    engine::RoutineRef m_snapping;
    bool m_ignoringDrag { false };
};

} // namespace quorin
