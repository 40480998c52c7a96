#pragma once

#include "service/demo/Canvas.h"
#include "service/demo/PictureRenderer.h"

#include <string_view>
#include <vector>

namespace service::demo {

// The product silhouettes, by the name a recipe uses.
const std::vector<std::string_view>& SilhouetteNames();

// The design's silhouette on a soft ground, both in the product's colour.
void PaintProduct(Canvas& canvas, const PictureDesign& design);

// Where a silhouette covers a square canvas of the size: white on black, every tone alike.
Canvas SilhouetteMask(std::string_view name, int size);

// The colour a product design asks for: its "#RRGGBB", else its hue.
Rgb ProductColour(const PictureDesign& design);

} // namespace service::demo
