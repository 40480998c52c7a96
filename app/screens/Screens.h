#pragma once

#include "engine/SceneManager.h"

#include <string_view>

namespace quorin {

// The scene the engine loads first: the manager's companion and the
// analytics live there for the whole run.
inline constexpr std::string_view mainSceneName = "Main";

// Registers the builder of every scene of the app: the first scene, the
// foreground with the bottom bar, and one per screen.
void RegisterScreens(engine::SceneManager& scenes);

} // namespace quorin
