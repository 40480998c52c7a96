#pragma once

#include "engine/ui/TextMeasurer.h"
#include "platform/render/FontLibrary.h"

#include <memory>

namespace platform {

// Layout's text measure with the real fonts, in canvas units. The renderer
// installs one, so that fitted labels take the room they draw in.
class FontTextMeasurer : public engine::TextMeasurer {
public:
    explicit FontTextMeasurer(std::shared_ptr<FontLibrary> fonts)
        : m_fonts(std::move(fonts))
    {
    }

    engine::Vec2 Measure(
        const std::vector<engine::TextRun>& runs, float wrapWidth, float lineSpacing) const override;

private:
    std::shared_ptr<FontLibrary> m_fonts;
};

} // namespace platform
