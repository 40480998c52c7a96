#pragma once

#include "engine/Node.h"

namespace quorin {

// The scene the search engine loads once at start-up and unloads a frame
// later: it readies the data directory for the searches' audio chunks.
void BuildSearchInitializerScreen(engine::Node& root);

} // namespace quorin
