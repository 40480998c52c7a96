#pragma once

#include "engine/Node.h"

namespace quorin {

// What stays above every screen: the bottom bar with its three tabs.
void BuildForegroundScreen(engine::Node& root);

} // namespace quorin
