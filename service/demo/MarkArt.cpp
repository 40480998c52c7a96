/*
 * Paints the logo of a brand or retailer: a pale gradient, a coloured emblem on the left with the
 * name's first letter in white, and the full name beside it. Sizes are shares of the canvas
 * height, so the mark scales with it, and the design's seed decides only the emblem. PaintMark
 * measures a text before drawing it, to centre it by its visible ink, and returns the box around
 * both texts, leaving out the emblem.
 */
#include "service/demo/MarkArt.h"

#include "service/demo/ArtRandom.h"
#include "service/demo/PosterArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace service::demo {

namespace {

// As shares of the picture's height.
struct MarkLayout {
    float margin { 0.16f };
    // With the margin above and below it this fills the height: 0.16 + 0.68 + 0.16 = 1.
    float emblem { 0.68f }; // the shape's size
    float initial { 0.44f };
    float nameMax { 0.26f };
    float nameMin { 0.12f };
    float gap { 0.12f }; // between the shape and the name
};

constexpr MarkLayout layout {};

enum class Emblem { Circle, Square, Hexagon, Diamond, Shield, Tag };

Path EmblemPath(Emblem emblem, Point c, float size)
{
    const float r = size / 2;
    Path path;
    switch (emblem) {
    case Emblem::Circle:
        return path.Circle(c, r);
    case Emblem::Square:
        return path.RoundRect(c.x - r, c.y - r, c.x + r, c.y + r, r * 0.35f);
    case Emblem::Hexagon: {
        std::vector<Point> corners;
        for (int i = 0; i < 6; ++i) {
            // Starts at -90 degrees; as y grows downwards, corner 0 is straight above the centre
            // and the hexagon stands on a point.
            const float a = (60.0f * static_cast<float>(i) - 90.0f) * std::numbers::pi_v<float> / 180.0f;
            corners.push_back({ c.x + r * std::cos(a), c.y + r * std::sin(a) });
        }
        return path.Polygon(corners);
    }
    case Emblem::Diamond:
        // Turned by 45 degrees, a half-side of 0.72 r reaches 0.72 * 1.414 = 1.02 r before its
        // corners are rounded, close to the height of the other shapes.
        return path.RoundRect(c.x - r * 0.72f, c.y - r * 0.72f, c.x + r * 0.72f, c.y + r * 0.72f, r * 0.2f)
            .Rotate(c, 45);
    case Emblem::Shield:
        return path.MoveTo({ c.x - r * 0.85f, c.y - r })
            .LineTo({ c.x + r * 0.85f, c.y - r })
            .LineTo({ c.x + r * 0.85f, c.y })
            .QuadTo({ c.x + r * 0.8f, c.y + r * 0.75f }, { c.x, c.y + r })
            .QuadTo({ c.x - r * 0.8f, c.y + r * 0.75f }, { c.x - r * 0.85f, c.y });
    case Emblem::Tag:
        // A shop's price tag, its hole cut through.
        path.Polygon({ { c.x - r * 0.55f, c.y - r }, { c.x + r * 0.85f, c.y - r },
            { c.x + r * 0.85f, c.y + r }, { c.x - r * 0.55f, c.y + r }, { c.x - r, c.y } });
        return path.Circle({ c.x - r * 0.45f, c.y }, r * 0.14f, true);
    }
    return path;
}

// Yellows and greens are light at any given lightness: they go darker until the
// white initial on them reads at 3:1, what large bold letters need.
float ShapeLightness(float hue)
{
    constexpr float white = 1.0f;
    float lightness = 0.42f;
    // Tests the lighter end of the gradient PaintMark fills the emblem with, hence hue + 12 and +
    // 0.08: change both places together. 3:1 against white means a luminance of at most 1.05 / 3 -
    // 0.05 = 0.30. The loop gives up near 0.2 whatever the contrast.
    while (lightness > 0.2f
        && (white + 0.05f) / (Luminance(FromHsl(hue + 12, 0.66f, lightness + 0.08f)) + 0.05f) < 3.0f)
        lightness -= 0.02f;
    return lightness;
}

std::string Initial(std::string_view name)
{
    // Decoded first because a letter such as Í takes two bytes in UTF-8, and its first byte alone
    // is not valid text.
    const auto letters = DecodeUtf8(name);
    return letters.empty() ? std::string() : UpperCase(EncodeUtf8({ letters.front() }));
}

} // namespace

InkBox PaintMark(Canvas& canvas, const PictureDesign& design)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const bool retailer = design.motif == "retailer";
    const float hue = static_cast<float>(design.hue);
    ArtRandom random(design.seed);

    canvas.FillAll(LinearGradient({ 0, 0 }, FromHsl(hue, 0.35f, 0.97f), { 0, h }, FromHsl(hue, 0.3f, 0.91f)));
    const Emblem emblem = retailer
        ? (random.Chance(0.5f) ? Emblem::Tag : Emblem::Square)
        : std::array { Emblem::Circle, Emblem::Hexagon, Emblem::Diamond, Emblem::Shield,
              Emblem::Square }[static_cast<std::size_t>(random.Below(5))];
    const float lightness = ShapeLightness(hue);
    const Rgb brand = FromHsl(hue, 0.62f, lightness);
    const float size = h * layout.emblem;
    const Point centre { h * layout.margin + size / 2, h / 2 };
    // The shadow is painted first and 3% of the height lower, so the emblem then covers all but
    // its edge.
    canvas.FillSoft(Path(EmblemPath(emblem, centre, size)).Translate(0, h * 0.03f), FromHsl(hue, 0.4f, 0.3f),
        0.25f, h * 0.04f);
    canvas.Fill(EmblemPath(emblem, centre, size),
        LinearGradient({ 0, centre.y - size / 2 }, FromHsl(hue + 12, 0.66f, lightness + 0.08f),
            { 0, centre.y + size / 2 }, brand));

    const auto& bold = Typeface::Get(Weight::Bold);
    const TextBlock initial
        = bold.Set(Initial(design.title), { h * layout.initial, h * layout.initial * 0.5f, size * 0.8f, 1 });
    // Measured at the origin, then shifted: with ink from 4 to 60 and a centre at 100, left
    // becomes 100 - 32 = 68.
    const InkBox letter = bold.Ink(initial, 0, 0, 0, Align::Left);
    const float nudge = emblem == Emblem::Tag ? size * 0.08f : 0.0f; // clear of the tag's hole
    const float left = centre.x + nudge - (letter.x0 + letter.x1) / 2;
    const float top = centre.y - (letter.y0 + letter.y1) / 2;
    bold.Draw(canvas, initial, left, top, 0, Align::Left, { 1, 1, 1 });
    InkBox ink = bold.Ink(initial, left, top, 0, Align::Left);

    // At height 200 the emblem is 136 wide round x = 100, so the name starts at 100 + 68 + 24 =
    // 192 and leaves 24 free on the right. The canvas must be wider than 1.08 times its height for
    // the name to have any room.
    const float nameLeft = centre.x + size / 2 + h * layout.gap;
    const float nameWidth = w - nameLeft - h * layout.margin * 0.75f;
    const auto& face = retailer ? Typeface::Get(Weight::Bold) : bold;
    const TextBlock name = face.Set(retailer ? UpperCase(design.title) : design.title,
        { h * layout.nameMax, h * layout.nameMin, nameWidth, 2, 1.05f, retailer ? 0.06f : -0.02f });
    const InkBox nameInk = face.Ink(name, 0, 0, nameWidth, Align::Left);
    const float nameTop = h / 2 - (nameInk.y0 + nameInk.y1) / 2;
    face.Draw(canvas, name, nameLeft, nameTop, nameWidth, Align::Left, FromHsl(hue, 0.45f, 0.16f));
    const InkBox drawn = face.Ink(name, nameLeft, nameTop, nameWidth, Align::Left);
    return { std::min(ink.x0, drawn.x0), std::min(ink.y0, drawn.y0), std::max(ink.x1, drawn.x1),
        std::max(ink.y1, drawn.y1) };
}

} // namespace service::demo
