#pragma once

#include "service/demo/Canvas.h"
#include "service/demo/PictureRenderer.h"
#include "service/demo/Typeface.h"

namespace service::demo {

// A typographic mark: the name's initial in a shape, the name beside it. The
// design's motif says whose: "retailer" sets the name in capitals, anything else
// is a brand. Gives where the letters' ink went.
InkBox PaintMark(Canvas& canvas, const PictureDesign& design);

} // namespace service::demo
