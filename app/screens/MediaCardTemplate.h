#pragma once

#include "app/screens/Theme.h"

#include "engine/Node.h"
#include "engine/Template.h"

namespace quorin {

// Under the poster: a title of up to two lines and the year.
inline constexpr float mediaCardCaptionsHeight = theme::Units(8);
// Posters are 2:3.
inline constexpr float posterAspect = 1.5f;

// The media card of every media list: the poster in its darker frame, the
// title under it and the year (or season and episode) under that, the
// whole card taking the tap. Named media_card.
void BuildMediaCard(engine::Node& root);
// The same card with a poster of another width (2:3, like every poster),
// for grids narrower than three standard cards.
engine::Template MediaCardTemplate(float posterWidth);

} // namespace quorin
