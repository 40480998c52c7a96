#pragma once

#include "engine/ui/TextLayout.h"
#include "platform/render/FontLibrary.h"

namespace platform {

// Text measured with the real fonts, in canvas units, for a target drawn at
// `scale` pixels per unit (fonts are opened at the pixel size they show at,
// so small text stays sharp and measures as it draws).
engine::TextLayout::Metrics FontMetrics(FontLibrary& fonts, float scale);

int PixelSize(int fontSize, float scale);

} // namespace platform
