#pragma once

#include "engine/Node.h"
#include "engine/ui/Color.h"

namespace quorin::tutorial {

// The tutorial's pictures, drawn by code on a 200-unit grid like the icons
// (layout::IconDrawing); `colour` is the accent they are drawn around.
void ListensToTheScreen(engine::Node& box, float size, engine::Color colour);
void TapToListen(engine::Node& box, float size, engine::Color colour);
void KeepWhatYouLike(engine::Node& box, float size, engine::Color colour);
void WelcomeBack(engine::Node& box, float size, engine::Color colour);

} // namespace quorin::tutorial
