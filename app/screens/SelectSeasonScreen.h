#pragma once

#include "engine/Node.h"

namespace quorin {

// The "SelectSeason" screen: the series' title and one row per season.
void BuildSelectSeasonScreen(engine::Node& root);
// One season's button (a SeasonItem), as the seasons screen and the media
// info page list them.
void BuildSeasonItem(engine::Node& root);

} // namespace quorin
