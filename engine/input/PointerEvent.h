#pragma once

#include "engine/Vec2.h"

namespace engine {

// One pointer's state as a handler sees it, in canvas units.
struct PointerEvent {
    Vec2 position {};
    // Where the pointer went down.
    Vec2 pressPosition {};
    // The movement since the previous event of this pointer; for a begin
    // drag, the movement since the press (what crossed the threshold).
    Vec2 delta {};
    int pointerId { 0 };
    bool dragging { false };
};

} // namespace engine
