#pragma once

#include "engine/Node.h"

namespace quorin {

// The "SelectEpisode" screen: the season's title and a list of its
// episodes, picture beside number, title and description.
void BuildSelectEpisodeScreen(engine::Node& root);

} // namespace quorin
