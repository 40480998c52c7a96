#pragma once

#include "engine/Node.h"

namespace quorin {

// The first scene: the manager's companion with the context broadcast, the
// analytics components and the developer log console (hidden).
void BuildMainScreen(engine::Node& root);

} // namespace quorin
