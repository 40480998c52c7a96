#pragma once

#include "app/ui/widgets/OpenContextHelper.h"

#include "engine/Component.h"
#include "engine/DesignEvent.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/input/PointerHandlers.h"

namespace quorin {

// A button that also answers a long press: held for 4 seconds it raises
// OnLongPress, and the ordinary click of that same press opens nothing.
class longpress : public engine::Component,
                  public engine::PointerDownHandler,
                  public engine::PointerUpHandler {
public:
    static constexpr double holdSeconds = 4.0;
    // After a release, how long the screen button stays off: the click that
    // ends a long press comes right after the release.
    static constexpr double releaseSeconds = 0.2;

    float elapsedTime { 0 };
    engine::DesignEvent<> OnLongPress;
    engine::Handle<OpenContextHelper> helper;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

protected:
    void Awake() override;

private:
    engine::Routine HoldRoutine();
    engine::Routine ReleaseRoutine();
};

} // namespace quorin
