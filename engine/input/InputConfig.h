#pragma once

namespace engine {

struct InputConfig {
    // Canvas units a pressed pointer must travel before it drags: small
    // enough for a deliberate flick, large enough that a tap's wobble on a
    // touch screen stays a tap.
    float dragThreshold { 10.0f };
};

} // namespace engine
