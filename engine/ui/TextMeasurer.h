#pragma once

#include "engine/Vec2.h"
#include "engine/ui/TextStyle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Tells layout how much room text takes. The engine has no fonts: until the
// renderer installs one that measures with its real fonts, an estimate from
// average glyph widths stands in, which is enough for headless layout.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // The size of the runs laid out in lines no wider than `wrapWidth`
    // (no limit when it is not positive).
    virtual Vec2 Measure(const std::vector<TextRun>& runs, float wrapWidth, float lineSpacing) const = 0;

    static const TextMeasurer& Current();
    // nullptr brings the estimate back.
    static void Install(std::shared_ptr<const TextMeasurer> measurer);
    // The one installed, nullptr for the estimate.
    static std::shared_ptr<const TextMeasurer> Installed();
    // Changes with every Install, so that sizes measured before are known
    // to be stale.
    static std::uint64_t generation();
};

// The stand-in: every character as wide as a fraction of its font size.
class EstimatedTextMeasurer : public TextMeasurer {
public:
    struct Config {
        // Of the font size: DejaVu Sans averages a little over half an em
        // per character in running text.
        float averageAdvance { 0.55f };
        // Of the font size, as in DejaVu Sans (ascent plus descent).
        float lineHeight { 1.17f };
    };

    EstimatedTextMeasurer() = default;
    explicit EstimatedTextMeasurer(Config config)
        : m_config(config)
    {
    }

    Vec2 Measure(const std::vector<TextRun>& runs, float wrapWidth, float lineSpacing) const override;

private:
    Config m_config {};
};

} // namespace engine
