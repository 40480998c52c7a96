#pragma once

namespace engine {

// Room left free inside a layout's rectangle, in canvas units.
struct Padding {
    float left { 0 };
    float right { 0 };
    float top { 0 };
    float bottom { 0 };
};

} // namespace engine
