/*
 * Lays the runs out at scale 1, where a canvas unit is one pixel, and keeps only the size.
 */
#include "platform/render/FontTextMeasurer.h"

#include "platform/render/FontMetrics.h"

namespace platform {

engine::Vec2 FontTextMeasurer::Measure(
    const std::vector<engine::TextRun>& runs, float wrapWidth, float lineSpacing) const
{
    return engine::TextLayout::Lay(runs, wrapWidth, lineSpacing, FontMetrics(*m_fonts, 1.0f)).size;
}

} // namespace platform
