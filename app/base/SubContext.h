#pragma once

#include "engine/Component.h"

namespace quorin {

// Marks a part of a screen in the screen data; it has no behaviour.
class SubContext : public engine::Component { };

} // namespace quorin
