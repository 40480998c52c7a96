#pragma once

#include "engine/Node.h"

namespace quorin {

// What stays above every screen: the bottom bar with its three tabs and
// the pop-ups.
void BuildForegroundScreen(engine::Node& root);

} // namespace quorin
