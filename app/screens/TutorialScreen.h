#pragma once

#include "engine/Node.h"

namespace quorin {

// The "Tutorial" screen a first run opens: full-screen pages a user swipes
// or taps through, page dots, and the next button that enters the app from
// the last page.
void BuildTutorialScreen(engine::Node& root);

} // namespace quorin
