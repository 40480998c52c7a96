#pragma once

#include "engine/Node.h"

namespace quorin {

// The pop-up views of the foreground scene and the component that shows
// them when the pop-up hub asks.
void BuildPopUps(engine::Node& foreground);

} // namespace quorin
