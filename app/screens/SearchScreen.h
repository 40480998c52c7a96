#pragma once

#include "engine/Node.h"

namespace quorin {

// The "Search" screen: the home view with the listening button, and the
// audio-search view with the row of candidate cards and a close button.
void BuildSearchScreen(engine::Node& root);

} // namespace quorin
