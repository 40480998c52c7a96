#pragma once

#include "engine/SceneManager.h"

namespace quorin {

// Registers the builder of every designed scene of the app: the foreground
// with the bottom bar, the search initializer and one per screen. The first
// scene is the root's (app/core/MainScreen.h).
void RegisterScreens(engine::SceneManager& scenes);

} // namespace quorin
