#pragma once

#include "engine/Node.h"

namespace quorin {

class PopUpsControllerAccess;

// The pop-up views of the foreground scene and the component that shows
// them when the pop-up hub asks; the foreground binds its context handler.
PopUpsControllerAccess& BuildPopUps(engine::Node& foreground);

} // namespace quorin
