#pragma once

#include "engine/Component.h"

namespace engine {

// Marks a scene root as a drawing layer. Roots draw, and take input, in
// order of `sortingOrder` (higher on top); roots without a canvas count as
// order 0, and ties keep the scenes' load order.
class Canvas : public Component {
public:
    int sortingOrder { 0 };
};

} // namespace engine
