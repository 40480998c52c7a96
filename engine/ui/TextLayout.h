#pragma once

#include "engine/Vec2.h"
#include "engine/ui/TextStyle.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One stretch of a laid-out line in one style; `x` from the line's start.
struct TextPiece {
    std::string text;
    TextStyle style;
    float x { 0 };
    float width { 0 };
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width { 0 };
    // The line's advance: its tallest style's line height times the spacing.
    float height { 0 };
};

struct LaidOutText {
    std::vector<TextLine> lines;
    // Widest line by the sum of the line heights.
    Vec2 size {};
};

// Breaks styled runs into lines: at '\n', and at spaces where a line would
// grow wider than the wrap width. A word that alone is wider than the width
// keeps its line rather than being cut. Fonts come in through `Metrics`, so
// the estimate and the renderer lay text out the same way.
class TextLayout {
public:
    struct Metrics {
        std::function<float(std::string_view text, const TextStyle& style)> advance;
        std::function<float(const TextStyle& style)> lineHeight;
    };

    // No wrapping when `wrapWidth` is not positive.
    static LaidOutText Lay(
        const std::vector<TextRun>& runs, float wrapWidth, float lineSpacing, const Metrics& metrics);
};

} // namespace engine
