#pragma once

#include "engine/Node.h"
#include "engine/ui/Color.h"

namespace quorin::layout::icons {

// The error pop-up's pictures, on the same 24-unit grid as the
// vocabulary's icons.
// A screen with a question mark: no title found.
void NoTitleFound(engine::Node& box, float size, engine::Color colour);
// The signal fan struck through: no connection, or a slow one.
void SlowNetwork(engine::Node& box, float size, engine::Color colour);
// A sheet with an exclamation mark: the request was not what the service takes.
void NoCorrectFormat(engine::Node& box, float size, engine::Color colour);
// Two stacked servers, the lower one with a cross: the service failed.
void ServerIssues(engine::Node& box, float size, engine::Color colour);
// A person with a tick: a welcome.
void Welcome(engine::Node& box, float size, engine::Color colour);
// A padlock: the panels about logging in.
void Padlock(engine::Node& box, float size, engine::Color colour);
// An hourglass: the panel that asks to wait.
void Hourglass(engine::Node& box, float size, engine::Color colour);
// An arrow into a tray: the panel that asks to update.
void Download(engine::Node& box, float size, engine::Color colour);
// A bin: the panels about deleting the account.
void Bin(engine::Node& box, float size, engine::Color colour);

} // namespace quorin::layout::icons
