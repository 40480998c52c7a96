#pragma once

#include "engine/Node.h"

namespace quorin {

// The pop-up views of the foreground scene and the component that shows
// them when the pop-up hub asks.
void BuildPopUps(engine::Node& foreground);

class PopUpsControllerAccess;
// The account's fixed panels: the lost login, the deletion's confirmation
// and its notice.
void BuildAccountPopUps(engine::Node& foreground, PopUpsControllerAccess& access);

} // namespace quorin
