#pragma once

#include "engine/Node.h"

namespace quorin {

// The "Timeline" screen: the media header, the list of product cards that
// moves with playback under the time pill, the resync button with its hint,
// and the overlay while a resync listens.
void BuildTimelineScreen(engine::Node& root);

} // namespace quorin
