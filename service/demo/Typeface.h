#pragma once

#include "service/demo/Canvas.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace service::demo {

enum class Weight { Regular, Bold };
enum class Align { Left, Centre, Right };

// How a text may be set: the largest size that fits in maxLines lines of
// maxWidth pixels, never below minSize.
struct TextFit {
    float maxSize { 24 }; // pixels of the em
    float minSize { 10 };
    float maxWidth { 100 }; // pixels
    int maxLines { 1 };
    float lineSpacing { 1.12f }; // of the size, baseline to baseline
    float tracking { 0 }; // of the size, added after every letter
};

struct PlacedGlyph {
    int glyph { 0 };
    float x { 0 }; // pen position from the line's start, pixels
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    float width { 0 };
};

// A text broken into lines at one size, ready to draw.
struct TextBlock {
    Weight weight { Weight::Regular };
    float size { 0 };
    float lineAdvance { 0 }; // pixels from one baseline to the next
    float ascent { 0 }; // pixels above the first baseline
    std::vector<TextLine> lines;
    bool cut { false }; // words broken or the end left out: nothing else fitted

    float Height() const;
    float Width() const;
};

struct InkBox {
    float x0 { 0 };
    float y0 { 0 };
    float x1 { 0 };
    float y1 { 0 };
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// DejaVu Sans as Debian installs it, read once per process.
class Typeface {
public:
    // Throws std::runtime_error naming the file and the package when the font is missing.
    static const Typeface& Get(Weight weight);
    static std::string FontPath(Weight weight);

    // At the largest size that fits; when even the smallest does not, the
    // words that are too long break and the last line ends in an ellipsis, so
    // the text never leaves its box.
    TextBlock Set(std::string_view utf8, const TextFit& fit) const;
    // Whether the face draws the letter itself rather than its replacement box.
    bool HasGlyph(char32_t code) const;

    // Draws the block with its first line's top at top, each line aligned in
    // the span from left to left + width.
    void Draw(Canvas& canvas, const TextBlock& block, float left, float top, float width, Align align,
        Rgb colour, float alpha = 1.0f) const;
    // The pixels Draw would touch.
    InkBox Ink(const TextBlock& block, float left, float top, float width, Align align) const;

    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

private:
    struct Font;
    // Where one glyph's bitmap lands on the picture.
    struct GlyphSpot {
        int glyph;
        float scale; // of the font's units to pixels
        float shift; // of the pen, a fraction of a pixel to the right
        int x, y, width, height;
    };
    explicit Typeface(Weight weight);

    void EachGlyph(const TextBlock& block, float left, float top, float width, Align align,
        const std::function<void(const GlyphSpot&)>& visit) const;
    TextLine SetLine(const std::vector<char32_t>& text, float scale, float tracking) const;
    std::vector<TextLine> Wrap(const std::vector<char32_t>& text, float size, const TextFit& fit) const;
    float LineLeft(const TextLine& line, float left, float width, Align align) const;

    Weight m_weight;
    std::unique_ptr<Font> m_font;
};

std::vector<char32_t> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(const std::vector<char32_t>& text);

} // namespace service::demo
