#pragma once

#include "engine/Node.h"

namespace quorin {

// "Debug": the developer tools behind their unlock panel. Technical by
// design: a plain column of buttons, switches, fields and the current URL.
void BuildDebugScreen(engine::Node& root);

} // namespace quorin
