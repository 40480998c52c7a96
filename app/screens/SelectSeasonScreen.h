#pragma once

#include "engine/Node.h"

namespace quorin {

// The "SelectSeason" screen: the series' title and one row per season.
void BuildSelectSeasonScreen(engine::Node& root);

} // namespace quorin
