#pragma once

#include "engine/Node.h"

namespace quorin {

// The media card of every media list: the poster with a darker frame, the
// title in bold body text below it and the year (or season and episode) in
// caption text.
void BuildMediaCard(engine::Node& root);

} // namespace quorin
