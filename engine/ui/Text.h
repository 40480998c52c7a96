#pragma once

#include "engine/Vec2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/TextStyle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A label. `font` is a resource name ("Fonts/Montserrat/Montserrat-Bold");
// a name with "Bold" in it draws bold, like `bold`. With `richText`, the
// markup of RichText styles parts of the text.
class Text : public Graphic {
public:
    static constexpr const char* regularFont = "Fonts/Montserrat/Montserrat-Regular";
    static constexpr const char* boldFont = "Fonts/Montserrat/Montserrat-Bold";

    std::string text;
    std::string font { regularFont };
    int fontSize { 15 };
    bool bold { false };
    TextAlignment alignment { TextAlignment::UpperLeft };
    // Break lines at spaces to fit the width; otherwise one line per '\n'.
    bool wrap { true };
    bool richText { true };
    // Line advance as a multiple of the font's line height.
    float lineSpacing { 1.0f };

    bool isBold() const;
    TextStyle baseStyle() const;
    std::vector<TextRun> runs() const;
    // What the label reads, without markup.
    std::string plainText() const;
    // The size the text needs when wrapped at `wrapWidth` (no wrapping when
    // `wrap` is off or the width is not positive).
    Vec2 PreferredSize(float wrapWidth) const;

private:
    // Layout asks every label for the same sizes frame after frame, at two
    // widths (none, and the one it has): the last answers, with everything
    // they were measured from, so that any change measures again.
    struct Measured {
        std::string text;
        bool richText { false };
        TextStyle style {};
        float wrapWidth { 0 };
        float lineSpacing { 0 };
        std::uint64_t measurer { 0 };
        Vec2 size {};
        bool valid { false };
    };
    mutable std::array<Measured, 2> m_measured {};
    mutable std::size_t m_nextMeasured { 0 };
};

} // namespace engine
