#pragma once

#include "engine/Node.h"

#include <string_view>

namespace quorin {

// The scene the engine loads first: the manager's companion and the
// analytics live there for the whole run.
inline constexpr std::string_view mainSceneName = "Main";

// The first scene: the manager's companion with the context broadcast, the
// analytics components and the developer log console (hidden). It is the
// root's own scene, so the root builds it; the program registers it.
void BuildMainScreen(engine::Node& root);

} // namespace quorin
