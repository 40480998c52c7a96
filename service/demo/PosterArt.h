#pragma once

#include "service/demo/Canvas.h"
#include "service/demo/PictureRenderer.h"
#include "service/demo/Typeface.h"

#include <string_view>
#include <vector>

namespace service::demo {

// The scenes a poster or a backdrop can show, by the name a recipe uses.
const std::vector<std::string_view>& SceneNames();

// Paints the design's scene over the whole canvas and sets its kicker, title and
// caption on it; gives where the letters' ink went.
InkBox PaintPoster(Canvas& canvas, const PictureDesign& design);

// Upper case for the Latin letters of the catalogue's languages.
std::string UpperCase(std::string_view utf8);

} // namespace service::demo
