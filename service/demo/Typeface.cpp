/*
 * Sets UTF-8 text in one of two DejaVu faces and paints it on a canvas glyph by glyph. Set decodes
 * the text and tries sizes from large to small until Wrap yields few enough lines; failing that,
 * it packs letters at the smallest size and ends in an ellipsis if rows are left over. The
 * resulting TextBlock holds font-specific glyph indices with pen offsets from each line's start,
 * so it has to be drawn by the face of the same weight. Draw and Ink both place glyphs through
 * EachGlyph, which keeps the measured box in step with the painted pixels.
 */
#include "service/demo/Typeface.h"

#include "service/demo/TrueType.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

namespace service::demo {

namespace {

// Where Debian's fonts-dejavu-core puts the faces the app itself uses.
constexpr std::string_view fontDirectory = "/usr/share/fonts/truetype/dejavu";
constexpr char32_t ellipsis = U'\u2026';
constexpr char32_t replacement = U'\uFFFD';
// Pixels a size step down takes while looking for the size that fits.
constexpr float sizeStep = 0.5f;

std::vector<char32_t> Trimmed(std::vector<char32_t> text)
{
    while (!text.empty() && text.back() == U' ')
        text.pop_back();
    return text;
}

} // namespace

// info points into bytes instead of copying them, so bytes must stay unchanged and alive for as
// long as info is used. The metrics are in font units and need the scale of a size to become
// pixels.
struct Typeface::Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info {};
    int ascent { 0 };
    int descent { 0 };
};

// Line advances count only between lines, so one line adds none. With size 20, ascent 18,
// lineAdvance 24 and two lines the result is 18 + 24 + 0.6 + 4 = 46.6.
float TextBlock::Height() const
{
    if (lines.empty())
        return 0;
    return ascent + lineAdvance * static_cast<float>(lines.size() - 1) + (size - ascent) * 0.3f + size * 0.2f;
}

float TextBlock::Width() const
{
    float width = 0;
    for (const auto& line : lines)
        width = std::max(width, line.width);
    return width;
}

// Malformed input never fails: a bad byte gives one replacement character and decoding resumes at
// the very next byte, so intact characters after it survive.
std::vector<char32_t> DecodeUtf8(std::string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The count of leading one bits gives the sequence length; 0 marks a continuation byte or
        // another byte that cannot start a character.
        const int length = lead < 0x80 ? 1
            : (lead >> 5) == 0x6       ? 2
            : (lead >> 4) == 0xE       ? 3
            : (lead >> 3) == 0x1E      ? 4
                                       : 0;
        // The length check comes before any continuation byte is read, so a sequence cut off by
        // the end of the text is not read past it.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(replacement);
            ++i;
            continue;
        }
        // The shift leaves just the payload bits of the lead byte. For E2 80 A6 the mask is 0x0F,
        // giving 2, then 0x80, then 0x2026.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(valid ? code : replacement);
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

// Each range of code points takes the shortest form that holds it, six bits per continuation byte:
// U+2026 becomes E2 80 A6.
std::string EncodeUtf8(const std::vector<char32_t>& text)
{
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string Typeface::FontPath(Weight weight)
{
    return std::string(fontDirectory) + (weight == Weight::Bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

// The lock is held while the face loads, so two first callers cannot load it twice. If loading
// throws, the slot stays empty and the next call tries again.
const Typeface& Typeface::Get(Weight weight)
{
    // Loaded on the first picture, not at start: most starts draw none.
    static std::mutex mutex;
    static std::unique_ptr<Typeface> faces[2];
    std::lock_guard lock(mutex);
    auto& face = faces[weight == Weight::Bold ? 1 : 0];
    if (!face)
        face.reset(new Typeface(weight));
    return *face;
}

Typeface::Typeface(Weight weight)
    : m_weight(weight)
    , m_font(std::make_unique<Font>())
{
    const std::string path = FontPath(weight);
    std::ifstream in(path, std::ios::binary);
    m_font->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        m_font->bytes.clear();
    // A file that could not be opened leaves bytes empty, so the emptiness test has to come before
    // the library looks at the data.
    if (m_font->bytes.empty()
        || !stbtt_InitFont(
            &m_font->info, m_font->bytes.data(), stbtt_GetFontOffsetForIndex(m_font->bytes.data(), 0)))
        throw std::runtime_error("The demo pictures need the font " + path
            + ", which is missing or unreadable; install the Debian package fonts-dejavu-core");
    int lineGap = 0;
    stbtt_GetFontVMetrics(&m_font->info, &m_font->ascent, &m_font->descent, &lineGap);
}

// Defined here because destroying m_font needs the complete Font type.
Typeface::~Typeface() = default;

// Index 0 is the font's own missing-glyph entry, which SetLine replaces with the replacement
// character's glyph.
bool Typeface::HasGlyph(char32_t code) const
{
    return stbtt_FindGlyphIndex(&m_font->info, static_cast<int>(code)) != 0;
}

// Offsets and width are in pixels from the line's start. Tracking goes between glyphs but not
// after the last: advances of 10 and 8 with tracking 2 and no kerning put the second glyph at 12
// and make the width 20.
TextLine Typeface::SetLine(const std::vector<char32_t>& text, float scale, float tracking) const
{
    TextLine line;
    float pen = 0;
    int previous = 0;
    for (const char32_t code : text) {
        int glyph = stbtt_FindGlyphIndex(&m_font->info, static_cast<int>(code));
        if (glyph == 0)
            glyph = stbtt_FindGlyphIndex(&m_font->info, static_cast<int>(replacement));
        // Kerning depends on the pair, so it moves the pen before this glyph's position is stored.
        if (previous != 0)
            pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&m_font->info, previous, glyph)) * scale;
        line.glyphs.push_back({ glyph, pen });
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&m_font->info, glyph, &advance, &bearing);
        line.width = pen + static_cast<float>(advance) * scale;
        pen = line.width + tracking;
        previous = glyph;
    }
    return line;
}

// Breaks greedily, adding words to a line while it still fits. Runs of spaces collapse to one, and
// text without any word also gives no lines.
std::vector<TextLine> Typeface::Wrap(const std::vector<char32_t>& text, float size, const TextFit& fit) const
{
    // Empty when a word alone is wider than the line at this size.
    const float scale = stbtt_ScaleForMappingEmToPixels(&m_font->info, size);
    const float tracking = fit.tracking * size;
    std::vector<TextLine> lines;
    std::vector<char32_t> current;
    std::size_t start = 0;
    while (start < text.size()) {
        auto blank = std::find(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), U' ');
        const std::vector<char32_t> word(text.begin() + static_cast<std::ptrdiff_t>(start), blank);
        start = static_cast<std::size_t>(blank - text.begin()) + 1;
        if (word.empty())
            continue;
        auto candidate = current;
        if (!candidate.empty())
            candidate.push_back(U' ');
        candidate.insert(candidate.end(), word.begin(), word.end());
        // The whole candidate is measured again rather than adding widths, since kerning and
        // tracking also act across the joining space.
        if (SetLine(candidate, scale, tracking).width <= fit.maxWidth) {
            current = std::move(candidate);
            continue;
        }
        // A word that fits no line rejects the whole size, which sends Set on to the next smaller
        // one.
        if (SetLine(word, scale, tracking).width > fit.maxWidth)
            return {};
        if (!current.empty())
            lines.push_back(SetLine(current, scale, tracking));
        current = word;
    }
    if (!current.empty())
        lines.push_back(SetLine(current, scale, tracking));
    return lines;
}

TextBlock Typeface::Set(std::string_view utf8, const TextFit& fit) const
{
    const auto text = DecodeUtf8(utf8);
    auto block = [&](float size, std::vector<TextLine> lines) {
        const float scale = stbtt_ScaleForMappingEmToPixels(&m_font->info, size);
        return TextBlock { m_weight, size, size * fit.lineSpacing, static_cast<float>(m_font->ascent) * scale,
            std::move(lines) };
    };
    // The half-step margin keeps the smallest size in the search despite float rounding: from 20
    // down to 18 it tries 18, and stops at 17.5 because that is below 17.75.
    for (float size = fit.maxSize; size > fit.minSize - sizeStep / 2; size -= sizeStep) {
        auto lines = Wrap(text, size, fit);
        if (!lines.empty() && static_cast<int>(lines.size()) <= std::max(fit.maxLines, 1))
            return block(size, std::move(lines));
    }

    // Nothing fits: at the smallest size, fill lines letter by letter and cut the last one short.
    const float size = fit.minSize;
    const float scale = stbtt_ScaleForMappingEmToPixels(&m_font->info, size);
    const float tracking = fit.tracking * size;
    auto fits = [&](const std::vector<char32_t>& row) {
        return SetLine(row, scale, tracking).width <= fit.maxWidth;
    };
    std::vector<std::vector<char32_t>> rows;
    std::vector<char32_t> current;
    for (const char32_t code : text) {
        current.push_back(code);
        if (fits(current))
            continue;
        // The letter that overflowed is taken back, the row is closed without it, and it then
        // opens the next row unless it is a space or too wide by itself.
        current.pop_back();
        if (current.empty())
            continue; // a letter wider than the whole line has no place anywhere
        rows.push_back(Trimmed(current));
        current.clear();
        if (code != U' ' && fits({ code }))
            current.push_back(code);
    }
    if (!current.empty())
        rows.push_back(Trimmed(current));
    // A limit of zero or less counts as one line, so there is a last row to hold the ellipsis.
    const auto maxLines = static_cast<std::size_t>(std::max(fit.maxLines, 1));
    if (rows.size() > maxLines) {
        rows.resize(maxLines);
        auto& last = rows.back();
        last.push_back(ellipsis);
        // Each pass removes the ellipsis and the letter before it, trims spaces so none stands
        // before the mark, and puts the ellipsis back. The size test guarantees both pops have
        // something to remove; a lone ellipsis stays even if too wide.
        while (last.size() > 1 && !fits(last)) {
            last.pop_back();
            last.pop_back();
            last = Trimmed(last);
            last.push_back(ellipsis);
        }
    }
    std::vector<TextLine> lines;
    for (const auto& row : rows)
        lines.push_back(SetLine(row, scale, tracking));
    auto result = block(size, std::move(lines));
    result.cut = true;
    return result;
}

// The line's width is not clamped, so a line wider than the area starts left of it when centred or
// set right. A line of 60 centred in 100 from 10 starts at 30.
float Typeface::LineLeft(const TextLine& line, float left, float width, Align align) const
{
    switch (align) {
    case Align::Left:
        return left;
    case Align::Centre:
        return left + (width - line.width) / 2;
    case Align::Right:
        return left + width - line.width;
    }
    return left;
}

// Calls visit once per glyph that has ink, in line order, with its box in whole canvas pixels.
void Typeface::EachGlyph(const TextBlock& block, float left, float top, float width, Align align,
    const std::function<void(const GlyphSpot&)>& visit) const
{
    const float scale = stbtt_ScaleForMappingEmToPixels(&m_font->info, block.size);
    for (std::size_t l = 0; l < block.lines.size(); ++l) {
        const auto& line = block.lines[l];
        // Baselines on whole pixels keep the letters' feet crisp; only the pen moves by fractions.
        const int baseline
            = static_cast<int>(std::lround(top + block.ascent + block.lineAdvance * static_cast<float>(l)));
        const float start = LineLeft(line, left, width, align);
        for (const auto& g : line.glyphs) {
            const float x = start + g.x;
            // The position is split into a whole pixel and a fraction from 0 up to 1, and the
            // fraction goes into rasterising. Flooring keeps this right for negative positions:
            // -0.25 is pixel -1 with shift 0.75.
            GlyphSpot spot { g.glyph, scale, x - std::floor(x), 0, 0, 0, 0 };
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBoxSubpixel(
                &m_font->info, g.glyph, scale, scale, spot.shift, 0, &x0, &y0, &x1, &y1);
            // Spaces have an empty box; skipping them means visitors can rely on a positive width
            // and height.
            if (x1 <= x0 || y1 <= y0)
                continue;
            const int whole = static_cast<int>(std::floor(x));
            spot.x = whole + x0;
            spot.y = baseline + y0;
            spot.width = x1 - x0;
            spot.height = y1 - y0;
            visit(spot);
        }
    }
}

void Typeface::Draw(Canvas& canvas, const TextBlock& block, float left, float top, float width, Align align,
    Rgb colour, float alpha) const
{
    // One buffer serves all glyphs, resized and zeroed for each. The bitmap must use the same
    // scale and shift as the box in the spot, or the glyph would not match its buffer.
    std::vector<std::uint8_t> coverage;
    EachGlyph(block, left, top, width, align, [&](const GlyphSpot& spot) {
        coverage.assign(static_cast<std::size_t>(spot.width * spot.height), 0);
        stbtt_MakeGlyphBitmapSubpixel(&m_font->info, coverage.data(), spot.width, spot.height, spot.width,
            spot.scale, spot.scale, spot.shift, 0, spot.glyph);
        canvas.Paint(
            coverage, spot.width, spot.height, spot.x, spot.y, [colour](float, float) { return colour; },
            alpha);
    });
}

InkBox Typeface::Ink(const TextBlock& block, float left, float top, float width, Align align) const
{
    // Starts inside out so that the first glyph sets all four edges. If no glyph has ink it stays
    // that way, and the final test returns a default box instead.
    InkBox ink { 1e9f, 1e9f, -1e9f, -1e9f };
    EachGlyph(block, left, top, width, align, [&](const GlyphSpot& spot) {
        ink.x0 = std::min(ink.x0, static_cast<float>(spot.x));
        ink.y0 = std::min(ink.y0, static_cast<float>(spot.y));
        ink.x1 = std::max(ink.x1, static_cast<float>(spot.x + spot.width));
        ink.y1 = std::max(ink.y1, static_cast<float>(spot.y + spot.height));
    });
    return ink.x1 < ink.x0 ? InkBox {} : ink;
}

} // namespace service::demo
