/*
 * Turns a short text recipe into a PNG held in a string. RenderPicturePng splits the recipe, finds
 * the size of its shape and paints one Canvas in layers: a vertical gradient, translucent discs,
 * then the label in white, each over the one before. What looks random comes from a hash of the
 * recipe, so no picture depends on those drawn earlier. stb_easy_font supplies the letters as
 * rectangles and stb_image_write encodes the pixels.
 */
#include "service/demo/PictureRenderer.h"

#include "service/store/TextFolding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace service::demo {

namespace {

struct Shape {
    std::string_view name;
    int width;
    int height;
};

// The sizes a recipe can ask for; a name not listed here makes RenderPicturePng return nothing.
constexpr std::array shapes { Shape { "poster", 256, 384 }, Shape { "banner", 512, 288 },
    Shape { "product", 256, 256 }, Shape { "logo", 256, 128 } };

struct Drawing {
    // Layout, as shares of the picture's size.
    float marginShare { 0.08f };
    float labelHeightShare { 0.11f }; // of the height, per line
    int maxLabelCharacters { 14 }; // per line; longer labels wrap onto a second line
    int discCount { 5 };
    float discRadiusShare { 0.22f }; // of the shorter side
    float saturation { 0.55f };
    float lightnessTop { 0.42f };
    float lightnessBottom { 0.18f };
};

// Shared by the painting functions below, so a new value also changes the pictures of recipes
// already stored.
constexpr Drawing drawing {};

struct Rgb {
    float r, g, b;
};

// Hue is in degrees, saturation and lightness run from 0 to 1. The hue picks one of six 60-degree
// sectors, which says which channel gets the full chroma c and which the partial x; m then lifts
// all three to the lightness. Hue 120 with 0.55 and 0.42 gives c = 0.462, x = 0 and m = 0.189, so
// the colour is (0.189, 0.651, 0.189).
Rgb FromHsl(float hue, float saturation, float lightness)
{
    const float c = (1.0f - std::fabs(2.0f * lightness - 1.0f)) * saturation;
    const float h = std::fmod(hue, 360.0f) / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    Rgb rgb { 0, 0, 0 };
    if (h < 1)
        rgb = { c, x, 0 };
    else if (h < 2)
        rgb = { x, c, 0 };
    else if (h < 3)
        rgb = { 0, c, x };
    else if (h < 4)
        rgb = { 0, x, c };
    else if (h < 5)
        rgb = { x, 0, c };
    else
        rgb = { c, 0, x };
    const float m = lightness - c / 2.0f;
    return { rgb.r + m, rgb.g + m, rgb.b + m };
}

std::uint32_t Hash(std::string_view text)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    // Read as unsigned, so bytes above 127 hash alike whether or not the platform's char is
    // signed.
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// An RGB picture of 3 bytes per pixel, rows from the top without padding, black at first. Drawing
// goes through Blend, which drops points outside the picture, so shapes may hang over its edges.
class Canvas {
public:
    Canvas(int width, int height)
        : _width(width)
        , _height(height)
        , _pixels(static_cast<std::size_t>(width * height * 3))
    {
    }

    void Blend(int x, int y, Rgb colour, float alpha)
    {
        if (x < 0 || y < 0 || x >= _width || y >= _height)
            return;
        auto* p = &_pixels[static_cast<std::size_t>((y * _width + x) * 3)];
        const float channels[3] = { colour.r, colour.g, colour.b };
        for (int i = 0; i < 3; ++i) {
            // Alpha 1 replaces the old value. A channel of 100 under a full one at alpha 0.35
            // becomes 0.392 * 0.65 + 0.35 = 0.605, stored as 154.
            const float value = p[i] / 255.0f * (1.0f - alpha) + std::clamp(channels[i], 0.0f, 1.0f) * alpha;
            p[i] = static_cast<unsigned char>(std::lround(value * 255.0f));
        }
    }

    // Pixels touched only in part are filled whole: x from 20.48 to 23.04 covers columns 20 to 23.
    // Thin strokes of small letters therefore never vanish.
    void FillRect(float x0, float y0, float x1, float y1, Rgb colour, float alpha)
    {
        for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x)
                Blend(x, y, colour, alpha);
    }

    void FillDisc(float cx, float cy, float radius, Rgb colour, float alpha)
    {
        for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y)
            for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
                const float dx = static_cast<float>(x) - cx;
                const float dy = static_cast<float>(y) - cy;
                if (dx * dx + dy * dy <= radius * radius)
                    Blend(x, y, colour, alpha);
            }
    }

    int Width() const { return _width; }
    int Height() const { return _height; }
    const unsigned char* Data() const { return _pixels.data(); }

private:
    int _width;
    int _height;
    std::vector<unsigned char> _pixels;
};

// Lightness falls evenly from top to bottom, for example to 0.30 at half height, so the white
// label lies on the darker end.
void PaintBackground(Canvas& canvas, float hue)
{
    for (int y = 0; y < canvas.Height(); ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(canvas.Height());
        const Rgb colour = FromHsl(hue, drawing.saturation,
            drawing.lightnessTop + (drawing.lightnessBottom - drawing.lightnessTop) * t);
        for (int x = 0; x < canvas.Width(); ++x)
            canvas.Blend(x, y, colour, 1.0f);
    }
}

// Each step of a linear congruential generator gives one disc, with place, size and hue cut from
// the bits of the same number. Size follows place: the nearer to the bottom right corner, the
// larger the disc.
void PaintDiscs(Canvas& canvas, float hue, std::uint32_t seed)
{
    const float side = static_cast<float>(std::min(canvas.Width(), canvas.Height()));
    for (int i = 0; i < drawing.discCount; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on.
        seed = seed * 1664525u + 1013904223u;
        const float fx = static_cast<float>(seed & 0xFFFF) / 65535.0f;
        const float fy = static_cast<float>((seed >> 16) & 0xFFFF) / 65535.0f;
        // Between 0.4 and 1 times the full share: on a shorter side of 256 the radius runs from
        // about 22.5 to 56.3 pixels.
        const float radius = side * drawing.discRadiusShare * (0.4f + 0.6f * fx * fy);
        // Keeps the disc within -45 to +44 degrees of the picture's own hue.
        const float shift = static_cast<float>((seed >> 8) % 90) - 45.0f;
        canvas.FillDisc(fx * static_cast<float>(canvas.Width()), fy * static_cast<float>(canvas.Height()),
            radius, FromHsl(hue + shift, 0.7f, 0.6f), 0.35f);
    }
}

// Gives at most two lines of at most maxLabelCharacters capitals, filled word by word. Characters
// outside printable ASCII after folding are dropped, and an empty label gives no lines.
std::vector<std::string> LabelLines(std::string_view label)
{
    std::string ascii;
    for (const char c : FoldForSearch(label)) {
        if (c >= 32 && c < 127)
            ascii.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start <= ascii.size() && lines.size() < 2) {
        const auto blank = ascii.find(' ', start);
        const std::string word
            = ascii.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        // The 1 is the blank between words. With a limit of 14, "RED LEATHER" (11) cannot take
        // "JACKET" (11 + 1 + 6 = 18), so "JACKET" opens the next line.
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > drawing.maxLabelCharacters) {
            lines.push_back(line);
            line.clear();
        }
        // Runs of blanks yield empty words, which add nothing. A single word over the limit is
        // cut, not wrapped.
        if (!word.empty())
            line += (line.empty() ? "" : " ")
                + word.substr(0, static_cast<std::size_t>(drawing.maxLabelCharacters));
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    // With two lines already full, the words left over are dropped.
    if (!line.empty() && lines.size() < 2)
        lines.push_back(line);
    return lines;
}

void PaintLabel(Canvas& canvas, std::string_view label)
{
    const auto lines = LabelLines(label);
    const float lineHeight = static_cast<float>(canvas.Height()) * drawing.labelHeightShare;
    // stb_easy_font draws 7-unit tall capitals on a grid of about 6 units per character.
    constexpr float fontUnitsHigh = 7.0f;
    const float scale = lineHeight / fontUnitsHigh * 0.8f;
    const float margin = static_cast<float>(canvas.Width()) * drawing.marginShare;
    float top = static_cast<float>(canvas.Height()) - margin - lineHeight * static_cast<float>(lines.size());
    // Scratch space overwritten for each line, one per thread so that pictures can be drawn in
    // parallel. At 64 bytes a quad it holds 1024 quads.
    static thread_local std::vector<char> vertices(64 * 1024);
    for (const auto& line : lines) {
        // A copy, because stb_easy_font takes a pointer to writable characters.
        std::string text = line;
        const float widthUnits = static_cast<float>(stb_easy_font_width(text.data()));
        // Long lines shrink to stay between the margins: on a poster the height allows a scale of
        // about 4.83, but 84 units of text in 215.04 pixels allow only 2.56.
        const float fit
            = std::min(scale, (static_cast<float>(canvas.Width()) - 2 * margin) / std::max(widthUnits, 1.0f));
        unsigned char white[4] = { 255, 255, 255, 255 };
        const int quads = stb_easy_font_print(
            0, 0, text.data(), white, vertices.data(), static_cast<int>(vertices.size()));
        constexpr int vertexBytes = 16;
        for (int q = 0; q < quads; ++q) {
            // A quad is four vertices of 16 bytes, three floats and a colour. Vertices 0 and 2 are
            // opposite corners, enough to fill the rectangle.
            const auto* v = reinterpret_cast<const float*>(vertices.data() + q * 4 * vertexBytes);
            const float x0 = v[0], y0 = v[1];
            const auto* v2 = reinterpret_cast<const float*>(vertices.data() + (q * 4 + 2) * vertexBytes);
            const float x1 = v2[0], y1 = v2[1];
            canvas.FillRect(
                margin + x0 * fit, top + y0 * fit, margin + x1 * fit, top + y1 * fit, { 1, 1, 1 }, 1.0f);
        }
        top += lineHeight;
    }
}

// Write callback for stb_image_write; context is the string that collects the PNG, and appending
// keeps earlier bytes.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

} // namespace

std::string PictureRecipe(std::string_view shape, int hue, std::string_view label)
{
    // The double remainder brings negative hues into range too: -30 becomes 330, and 725 becomes
    // 5. The shape is not checked here.
    return std::string(shape) + ":" + std::to_string(((hue % 360) + 360) % 360) + ":" + std::string(label);
}

std::optional<std::string> RenderPicturePng(std::string_view recipe)
{
    const auto first = recipe.find(':');
    // Only the first two colons separate fields, so a label may contain colons itself.
    const auto second = first == std::string_view::npos ? first : recipe.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto shapeName = recipe.substr(0, first);
    const auto shape
        = std::find_if(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.name == shapeName; });
    if (shape == shapes.end())
        return std::nullopt;
    int hue = 0;
    for (const char c : recipe.substr(first + 1, second - first - 1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Reduced at each digit, so a long number cannot overflow: 725 goes 7, 72, 5. An empty hue
        // field counts as 0.
        hue = (hue * 10 + (c - '0')) % 360;
    }
    const auto label = recipe.substr(second + 1);

    Canvas canvas(shape->width, shape->height);
    PaintBackground(canvas, static_cast<float>(hue));
    // The whole recipe is the seed, so two products of the same shape and hue still differ in
    // their discs when their labels differ.
    PaintDiscs(canvas, static_cast<float>(hue), Hash(recipe));
    PaintLabel(canvas, label);

    std::string png;
    if (!stbi_write_png_to_func(
            AppendBytes, &png, canvas.Width(), canvas.Height(), 3, canvas.Data(), canvas.Width() * 3))
        return std::nullopt;
    return png;
}

} // namespace service::demo
