/*
 * Paints posters and backdrops: a scene drawn from simple filled shapes, then the kicker, title
 * and caption over it. PaintPoster builds a Stage, PainterFor picks a scene function by motif or
 * by title, and SetTexts darkens the ground and sets the letters on top. Scenes paint from back to
 * front, so the order of the fills is what hides one thing behind another. They share the Stage's
 * canvas and its random stream, and a draw added or removed in a scene changes what the later
 * draws in that scene give.
 */
#include "service/demo/PosterArt.h"

#include "service/demo/ArtRandom.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace service::demo {

namespace {

// Layout of the texts, as shares of the picture's width unless said otherwise.
struct PosterType {
    float margin { 0.075f };
    float titleMax { 0.125f }; // largest title size
    float titleTwoLinesMin { 0.085f }; // a title takes a third line only below this size
    float titleMin { 0.06f };
    int posterTitleLines { 3 };
    int bannerTitleLines { 2 };
    float bannerTextWidth { 0.56f }; // of a backdrop's width: the rest stays for the scene
    float kicker { 0.05f };
    float caption { 0.055f };
    float gap { 0.022f }; // between the blocks
    float accentBar { 0.09f }; // the short rule above the texts
    float scrimOpacity { 0.88f }; // darkest, at the bottom edge
};

constexpr PosterType type {};

// What a scene function gets to work with. Positions are given as shares of the width or height
// through X and Y, sizes through S as shares of the shorter side, so a circle stays round in both
// formats. Hsl takes its hue as a shift from the picture's own hue. The canvas is only referenced
// and must outlive the Stage.
struct Stage {
    Canvas& canvas;
    float w;
    float h;
    float side; // the shorter side: sizes of round things
    bool wide;
    Point focus; // where the scene's main object stands, clear of the texts
    float hue;
    ArtRandom random;

    float X(float u) const { return u * w; }
    float Y(float v) const { return v * h; }
    float S(float s) const { return s * side; }
    Rgb Hsl(float shift, float saturation, float lightness) const
    {
        return FromHsl(hue + shift, saturation, lightness);
    }
    void Sky(Rgb top, Rgb bottom, float toV = 1.0f)
    {
        canvas.FillAll(LinearGradient({ 0, 0 }, top, { 0, Y(toV) }, bottom));
    }
};

// Lit windows and lamps glow warm whatever the picture's hue.
Rgb Lamplight(float saturation, float lightness)
{
    return FromHsl(43, saturation, lightness);
}

void Stars(Stage& s, int count, float belowV)
{
    Path stars;
    for (int i = 0; i < count; ++i)
        stars.Circle({ s.random.Real(0, s.w), s.random.Real(0, s.Y(belowV)) }, s.random.Real(0.4f, 1.3f));
    s.canvas.Fill(stars, { 1, 1, 1 }, 0.75f);
}

// The halo reaches 1.6 times the radius and goes down first; painted after the disc, it would veil
// the disc's sharp edge.
void Sun(Stage& s, Point centre, float radius, Rgb colour, float glow)
{
    Path disc;
    disc.Circle(centre, radius);
    Path halo;
    halo.Circle(centre, radius * 1.6f);
    s.canvas.FillSoft(halo, colour, glow, radius * 0.8f);
    s.canvas.Fill(disc, colour);
}

// A band whose top edge rises and falls across the picture and that fills everything below.
Path Band(const Stage& s, float baseY, float amplitude, float waves, float phase)
{
    // The edge is a sine sampled at 49 points, with baseY as its middle line and waves as the
    // number of full periods across the width. An amplitude of 0 gives a flat edge, which Fair
    // uses for its ground. The two closing corners lie one pixel below the picture, so the band's
    // lower edge does not show.
    std::vector<Point> edge;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const float x = s.w * static_cast<float>(i) / steps;
        edge.push_back(
            { x, baseY + amplitude * std::sin(phase + waves * 2 * std::numbers::pi_v<float> * x / s.w) });
    }
    edge.push_back({ s.w, s.h + 1 });
    edge.push_back({ 0, s.h + 1 });
    Path band;
    band.Polygon(edge);
    return band;
}

// A sun sinking into the sea. The sky's shader is kept in a variable because the stripes across
// the sun are filled with it again, which makes them look like gaps through to the sky.
void Horizon(Stage& s)
{
    const float horizon = s.Y(s.wide ? 0.62f : 0.52f);
    const Shader sky
        = LinearGradient({ 0, 0 }, s.Hsl(-15, 0.55f, 0.32f), { 0, horizon }, s.Hsl(15, 0.9f, 0.66f));
    s.canvas.FillAll(sky);
    const float radius = s.S(s.wide ? 0.24f : 0.26f);
    // The centre stands 0.45 of a radius above the horizon, so the lower part of the disc lies
    // under the sea that is painted later.
    const Point sun { s.focus.x, horizon - radius * 0.45f };
    Sun(s, sun, radius, s.Hsl(30, 1.0f, 0.74f), 0.45f);
    // Stripes cut out of the sun's lower half, wider towards the sea.
    Path cuts;
    for (int i = 0; i < 4; ++i) {
        // The stripes start at 0.05, 0.27, 0.49 and 0.71 of a radius below the sun's centre. The
        // horizon is at 0.45, so the sea covers the last two and only the first two show.
        const float y = sun.y + radius * (0.05f + 0.22f * static_cast<float>(i));
        cuts.Rect(
            sun.x - radius - 2, y, sun.x + radius + 2, y + radius * (0.035f + 0.03f * static_cast<float>(i)));
    }
    s.canvas.Fill(cuts, sky);
    Path sea;
    sea.Rect(0, horizon, s.w, s.h);
    s.canvas.Fill(
        sea, LinearGradient({ 0, horizon }, s.Hsl(-30, 0.55f, 0.34f), { 0, s.h }, s.Hsl(-40, 0.5f, 0.12f)));
    Path glitter;
    for (int i = 0; i < 9; ++i) {
        // The distance from the horizon grows faster than the index, from 0.025 of the shorter
        // side for the first streak to 0.025 * 9 * 2.2 = 0.495 for the ninth. The streaks so
        // spread out towards the viewer, while their greatest half width shrinks from 0.9 to 0.26
        // of the sun's radius.
        const float y
            = horizon + s.S(0.025f) * static_cast<float>(i + 1) * (1.0f + 0.15f * static_cast<float>(i));
        const float half = radius * (0.9f - 0.08f * static_cast<float>(i)) * s.random.Real(0.6f, 1.0f);
        glitter.RoundRect(sun.x - half, y, sun.x + half, y + s.S(0.008f) + 1, 1.5f);
    }
    s.canvas.Fill(glitter, s.Hsl(30, 1.0f, 0.8f), 0.55f);
}

// Sky, stars and beams come first, then the sea, the rocks and the tower over them, so the beams
// seem to leave from behind the lamp room. The tower's parts are all measured from x, base and
// towerHeight, and the lamp sits 0.04 of the shorter side above the tower's top; moving one of
// these moves the whole building.
void Lighthouse(Stage& s)
{
    s.Sky(s.Hsl(0, 0.55f, 0.08f), s.Hsl(15, 0.45f, 0.3f), 0.7f);
    Stars(s, 40, 0.55f);
    const float horizon = s.Y(0.66f);
    const float base = s.Y(s.wide ? 0.8f : 0.7f);
    const float towerHeight = s.S(s.wide ? 0.5f : 0.48f);
    const float x = s.focus.x + s.S(0.12f);
    const Point lamp { x, base - towerHeight - s.S(0.04f) };
    // Two beams from the lamp, soft at their far ends.
    Path beams;
    // Both beams end a fifth of the width outside the picture, so their far edges are never seen.
    beams.Polygon({ lamp, { -s.w * 0.2f, lamp.y - s.S(0.22f) }, { -s.w * 0.2f, lamp.y + s.S(0.08f) } });
    beams.Polygon({ lamp, { s.w * 1.2f, lamp.y - s.S(0.05f) }, { s.w * 1.2f, lamp.y + s.S(0.12f) } });
    s.canvas.FillSoft(beams, Lamplight(1.0f, 0.82f), 0.42f, s.S(0.03f));
    Path sea;
    sea.Rect(0, horizon, s.w, s.h);
    s.canvas.Fill(
        sea, LinearGradient({ 0, horizon }, s.Hsl(10, 0.5f, 0.2f), { 0, s.h }, s.Hsl(0, 0.5f, 0.07f)));
    Path rocks;
    rocks.Polygon({ { x - s.S(0.3f), base + s.S(0.1f) }, { x - s.S(0.16f), base - s.S(0.03f) },
        { x - s.S(0.02f), base - s.S(0.01f) }, { x + s.S(0.12f), base - s.S(0.04f) },
        { x + s.S(0.32f), base + s.S(0.1f) } });
    s.canvas.Fill(rocks, s.Hsl(0, 0.25f, 0.1f));
    const float bottomHalf = s.S(0.075f);
    const float topHalf = s.S(0.045f);
    Path tower;
    tower.Polygon({ { x - topHalf, base - towerHeight }, { x + topHalf, base - towerHeight },
        { x + bottomHalf, base }, { x - bottomHalf, base } });
    s.canvas.Fill(tower, Rgb { 0.93f, 0.92f, 0.88f });
    Path stripes;
    for (int i = 0; i < 3; ++i) {
        // Counted upwards from the base, the stripes cover 0.08-0.20, 0.36-0.48 and 0.64-0.76 of
        // the tower's height.
        const float y0 = base - towerHeight * (0.2f + 0.28f * static_cast<float>(i));
        const float y1 = y0 + towerHeight * 0.12f;
        // The tower's half width at a given y, interpolated between top and base so that the
        // stripes end on its slanting sides. Halfway up, it is (0.045 + 0.075) / 2 = 0.06 of the
        // shorter side.
        auto halfAt = [&](float y) {
            return topHalf + (bottomHalf - topHalf) * (y - (base - towerHeight)) / towerHeight;
        };
        stripes.Polygon({ { x - halfAt(y0), y0 }, { x + halfAt(y0), y0 }, { x + halfAt(y1), y1 },
            { x - halfAt(y1), y1 } });
    }
    s.canvas.Fill(stripes, FromHsl(4, 0.7f, 0.48f));
    Path room;
    room.Rect(x - topHalf * 0.8f, lamp.y - s.S(0.025f), x + topHalf * 0.8f, base - towerHeight);
    s.canvas.Fill(room, Lamplight(1.0f, 0.75f));
    Path cap;
    cap.Polygon({ { x - topHalf * 1.2f, lamp.y - s.S(0.025f) }, { x + topHalf * 1.2f, lamp.y - s.S(0.025f) },
        { x, lamp.y - s.S(0.075f) } });
    s.canvas.Fill(cap, s.Hsl(0, 0.2f, 0.12f));
    // The glow is painted last so that it also spills over the lamp room and the cap.
    Path glow;
    glow.Circle(lamp, s.S(0.05f));
    s.canvas.FillSoft(glow, Lamplight(1.0f, 0.85f), 0.8f, s.S(0.03f));
}

// Two rows of buildings against a night sky. The far row has paler walls, smaller windows and
// weaker light; the near row is darker, reaches less high and covers the far one's lower part.
void Windows(Stage& s)
{
    s.Sky(s.Hsl(0, 0.5f, 0.08f), s.Hsl(30, 0.55f, 0.3f), 0.8f);
    Stars(s, 25, 0.4f);
    const Point moon { s.focus.x + s.S(0.18f), s.Y(0.16f) };
    Path disc;
    disc.Circle(moon, s.S(0.07f));
    s.canvas.FillSoft(disc, { 1, 0.97f, 0.9f }, 0.35f, s.S(0.05f));
    s.canvas.Fill(disc, Rgb { 1, 0.97f, 0.88f });
    for (int row = 0; row < 2; ++row) {
        // Starting a little left of the picture lets its edge cut through the first building, so
        // the row does not seem to begin there.
        float x = -s.random.Real(0, s.S(0.05f));
        const Rgb wall = row == 0 ? s.Hsl(10, 0.3f, 0.2f) : s.Hsl(0, 0.35f, 0.09f);
        while (x < s.w) {
            const float width = s.S(s.random.Real(0.1f, 0.2f));
            const float top = s.Y(row == 0 ? s.random.Real(0.2f, 0.45f) : s.random.Real(0.38f, 0.62f));
            Path block;
            block.Rect(x, top, x + width - s.S(0.012f), s.h);
            s.canvas.Fill(block, wall);
            Path lit;
            Path dim;
            const float cell = s.S(row == 0 ? 0.03f : 0.042f);
            // Each window takes one draw to be lit or dim, so the number of draws depends on the
            // building's size. Changing the cell size or the gap therefore changes every building
            // that follows, not just the windows. Lit and dim windows are gathered in two paths
            // because each path is filled with one colour.
            for (float wy = top + cell * 0.6f; wy < s.h; wy += cell)
                for (float wx = x + cell * 0.5f; wx + cell * 0.5f < x + width - s.S(0.012f); wx += cell)
                    (s.random.Chance(row == 0 ? 0.3f : 0.4f) ? lit : dim)
                        .Rect(wx, wy, wx + cell * 0.5f, wy + cell * 0.6f);
            s.canvas.Fill(lit, Lamplight(0.95f, 0.7f), row == 0 ? 0.6f : 0.95f);
            s.canvas.Fill(dim, s.Hsl(0, 0.3f, 0.3f), 0.5f);
            x += width;
        }
    }
}

// Six bands of water from far to near, each covering the lower part of the one before. With t
// going from 0 to 1, the bands grow darker, their swell higher and their foam thicker towards the
// viewer.
void Waves(Stage& s)
{
    s.Sky(s.Hsl(150, 0.5f, 0.8f), s.Hsl(170, 0.55f, 0.9f), 0.4f);
    Sun(s, { s.focus.x + s.S(0.12f), s.Y(0.16f) }, s.S(0.11f), s.Hsl(180, 0.9f, 0.75f), 0.4f);
    const float first = s.wide ? 0.36f : 0.3f;
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 5;
        // On a poster the middle lines run from 0.3 of the height in steps of (0.95 - 0.3) / 6,
        // about 0.108, so the sixth lies at about 0.84 and still shows water below it.
        const float y = s.Y(first + (0.95f - first) / 6 * static_cast<float>(i));
        const float phase = s.random.Real(0, 6.28f);
        const float amplitude = s.S(0.03f + 0.015f * static_cast<float>(i));
        s.canvas.Fill(Band(s, y, amplitude, 1.2f + 0.3f * t, phase),
            LinearGradient({ 0, y - amplitude }, s.Hsl(-5, 0.6f, 0.58f - 0.36f * t), { 0, y + s.S(0.2f) },
                s.Hsl(5, 0.6f, 0.4f - 0.3f * t)));
        // The foam follows the same sine as Band, with the same middle line, amplitude, wave
        // count, phase and 49 samples. A change to the formula in one place must be made in the
        // other, or the foam leaves the water's edge.
        std::vector<Point> crest;
        for (int k = 0; k <= 48; ++k) {
            const float x = s.w * static_cast<float>(k) / 48;
            crest.push_back({ x,
                y
                    + amplitude
                        * std::sin(phase + (1.2f + 0.3f * t) * 2 * std::numbers::pi_v<float> * x / s.w) });
        }
        Path foam;
        foam.Stroke(crest, s.S(0.008f + 0.01f * t));
        s.canvas.Fill(foam, { 1, 1, 1 }, 0.6f);
    }
}

// Two curves between the leaf's tips, turned about its middle. A quadratic curve reaches only half
// as far as its control point, so the leaf is length * width thick in all: a length of 10 with the
// default width gives 4.5.
Path Leaf(Point at, float length, float degrees, float width = 0.45f)
{
    Path leaf;
    leaf.MoveTo({ at.x - length / 2, at.y })
        .QuadTo({ at.x, at.y - length * width }, { at.x + length / 2, at.y })
        .QuadTo({ at.x, at.y + length * width }, { at.x - length / 2, at.y });
    return leaf.Rotate(at, degrees);
}

// An autumn hill with one tree. The loose leaves come last and lie over the sky, the hills and the
// tree alike; each is filled on its own because each has its own hue and lightness.
void Leaves(Stage& s)
{
    s.Sky(s.Hsl(10, 0.6f, 0.55f), s.Hsl(30, 0.75f, 0.75f), 0.7f);
    Sun(s, { s.focus.x - s.S(0.24f), s.Y(0.2f) }, s.S(0.09f), s.Hsl(45, 0.9f, 0.88f), 0.3f);
    s.canvas.Fill(Band(s, s.Y(0.62f), s.S(0.05f), 0.6f, 1.0f), s.Hsl(-10, 0.45f, 0.38f));
    s.canvas.Fill(Band(s, s.Y(0.72f), s.S(0.04f), 0.9f, 3.0f), s.Hsl(-20, 0.45f, 0.22f));
    const Point tree { s.focus.x + s.S(0.2f), s.Y(0.6f) };
    Path trunk;
    trunk.Stroke({ { tree.x, tree.y + s.S(0.12f) }, { tree.x, tree.y - s.S(0.12f) } }, s.S(0.035f));
    trunk.Stroke(
        { { tree.x, tree.y - s.S(0.02f) }, { tree.x - s.S(0.08f), tree.y - s.S(0.12f) } }, s.S(0.018f));
    s.canvas.Fill(trunk, s.Hsl(-20, 0.4f, 0.16f));
    Path crown;
    // The circles' centres lie 0.12 to 0.26 of the shorter side above the tree's middle, that is
    // from the trunk's upper end upwards, and the crown is filled after the trunk, so it hides
    // where trunk and bough stop.
    for (int i = 0; i < 7; ++i)
        crown.Circle(
            { tree.x + s.S(s.random.Real(-0.14f, 0.14f)), tree.y - s.S(s.random.Real(0.12f, 0.26f)) },
            s.S(s.random.Real(0.07f, 0.11f)));
    s.canvas.Fill(crown, s.Hsl(5, 0.75f, 0.45f));
    for (int i = 0; i < 26; ++i) {
        const Point at { s.random.Real(0, s.w), s.random.Real(0, s.h * 0.9f) };
        const float length = s.S(s.random.Real(0.035f, 0.07f));
        s.canvas.Fill(Leaf(at, length, s.random.Real(0, 180)),
            s.Hsl(s.random.Real(-15, 35), 0.85f, s.random.Real(0.45f, 0.62f)));
    }
}

// Adds one stroke to the path, then two shorter and thinner branches from its far end, until depth
// reaches 0. A depth of 4 gives 1 + 2 + 4 + 8 + 16 = 31 strokes, and each further level about
// doubles that; a negative depth would not stop. Angles are in degrees and -90 points up, since y
// grows downwards. The random stream is taken by reference: with a copy, both trees in Snow would
// start from the same numbers.
void Branch(Path& path, Point from, float length, float degrees, float width, int depth, ArtRandom& random)
{
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const Point to { from.x + length * std::cos(radians), from.y + length * std::sin(radians) };
    path.Stroke({ from, to }, width);
    if (depth == 0)
        return;
    for (const float turn : { -28.0f, 24.0f })
        Branch(path, to, length * random.Real(0.6f, 0.78f), degrees + turn + random.Real(-10, 10),
            width * 0.65f, depth - 1, random);
}

void Snow(Stage& s)
{
    s.Sky(s.Hsl(0, 0.35f, 0.3f), s.Hsl(10, 0.3f, 0.72f), 0.75f);
    // A glasshouse glowing behind the trees: the garden of the winter.
    const Point house { s.focus.x, s.Y(s.wide ? 0.72f : 0.6f) };
    const float span = s.S(0.2f);
    // Upright walls half a span high with one curve as the roof. Its control point is at 1.7
    // spans, but the curve itself peaks at (0.5 + 1.7) / 2 = 1.1 spans.
    Path glass;
    glass.MoveTo({ house.x - span, house.y })
        .LineTo({ house.x - span, house.y - span * 0.5f })
        .QuadTo({ house.x, house.y - span * 1.7f }, { house.x + span, house.y - span * 0.5f })
        .LineTo({ house.x + span, house.y });
    s.canvas.FillSoft(glass, s.Hsl(50, 0.9f, 0.8f), 0.5f, s.S(0.05f));
    s.canvas.Fill(glass, Lamplight(0.8f, 0.78f), 0.85f);
    Path frame;
    // Five upright bars, 0.66, 0.78, 0.9, 0.78 and 0.66 of a span high, so they follow the arch of
    // the roof.
    for (int i = -2; i <= 2; ++i)
        frame.Stroke({ { house.x + span * 0.45f * static_cast<float>(i), house.y },
                         { house.x + span * 0.45f * static_cast<float>(i),
                             house.y - span * (0.9f - 0.12f * std::abs(static_cast<float>(i))) } },
            1.5f);
    s.canvas.Fill(frame, s.Hsl(0, 0.2f, 0.3f), 0.7f);
    // The snow goes over the foot of the glasshouse and under the trees, which are rooted a little
    // lower and so seem nearer.
    s.canvas.Fill(Band(s, house.y, s.S(0.02f), 0.7f, 0.5f), Rgb { 0.93f, 0.95f, 0.98f });
    Path trees;
    trees.Circle({ -100, -100 }, 0.1f);
    Branch(trees, { s.X(0.14f), house.y + s.S(0.04f) }, s.S(0.2f), -90, s.S(0.03f), 4, s.random);
    Branch(trees, { s.X(0.88f), house.y + s.S(0.05f) }, s.S(0.17f), -92, s.S(0.026f), 4, s.random);
    s.canvas.Fill(trees, s.Hsl(0, 0.25f, 0.18f));
    Path flakes;
    for (int i = 0; i < 70; ++i)
        flakes.Circle({ s.random.Real(0, s.w), s.random.Real(0, s.h) }, s.random.Real(0.8f, 2.2f));
    s.canvas.Fill(flakes, { 1, 1, 1 }, 0.85f);
}

// A road running to a vanishing point on the horizon, below the scene's focus. The sky's gradient
// is given the horizon as its end, and the fields cover everything beneath it, including the
// mountains' feet, which reach one pixel past the horizon so that no gap shows.
void Road(Stage& s)
{
    const float horizon = s.Y(s.wide ? 0.55f : 0.4f);
    s.Sky(s.Hsl(0, 0.45f, 0.45f), s.Hsl(30, 0.6f, 0.8f), horizon / s.h);
    Sun(s, { s.focus.x + s.S(0.15f), horizon - s.S(0.16f) }, s.S(0.07f), s.Hsl(40, 1, 0.92f), 0.4f);
    Path far;
    Path caps;
    float x = -s.S(0.1f);
    while (x < s.w) {
        const float width = s.S(s.random.Real(0.25f, 0.4f));
        const float peak = horizon - s.S(s.random.Real(0.12f, 0.24f));
        far.Polygon({ { x, horizon + 1 }, { x + width / 2, peak }, { x + width, horizon + 1 } });
        // The cap takes the top 0.28 of the mountain. At that depth the slope is 0.28 of its full
        // width across, or 0.14 to each side, which is where the 0.14 below comes from: changing
        // one without the other lifts the snow off the slopes.
        const float capDepth = (horizon - peak) * 0.28f;
        caps.Polygon({ { x + width / 2 - width * 0.14f, peak + capDepth }, { x + width / 2, peak },
            { x + width / 2 + width * 0.14f, peak + capDepth } });
        // Stepping by 0.7 of the width makes neighbouring mountains overlap by the remaining 0.3.
        x += width * 0.7f;
    }
    s.canvas.Fill(far, s.Hsl(-10, 0.3f, 0.35f));
    s.canvas.Fill(caps, Rgb { 0.95f, 0.96f, 1 });
    Path fields;
    fields.Rect(0, horizon, s.w, s.h);
    s.canvas.Fill(
        fields, LinearGradient({ 0, horizon }, s.Hsl(60, 0.35f, 0.42f), { 0, s.h }, s.Hsl(70, 0.4f, 0.16f)));
    const Point vanish { s.focus.x, horizon };
    Path road;
    road.Polygon({ { vanish.x - 2, vanish.y }, { vanish.x + 2, vanish.y }, { vanish.x + s.S(0.55f), s.h },
        { vanish.x - s.S(0.55f), s.h } });
    s.canvas.Fill(
        road, LinearGradient({ 0, horizon }, s.Hsl(0, 0.1f, 0.4f), { 0, s.h }, s.Hsl(0, 0.1f, 0.14f)));
    Path dashes;
    // Here t is the share of the way from the horizon to the bottom edge. Multiplying it makes
    // dashes and gaps grow together as in perspective: the first dash runs from 0.05 to 0.06, the
    // next starts at 0.0725. The ninth starts at about 0.977 and is cut off at 1, the bottom edge.
    for (float t = 0.05f; t < 1.0f; t *= 1.45f) {
        const float t1 = std::min(1.0f, t * 1.2f);
        auto at = [&](float share) { return vanish.y + (s.h - vanish.y) * share; };
        dashes.Polygon({ { vanish.x - s.S(0.012f) * t, at(t) }, { vanish.x + s.S(0.012f) * t, at(t) },
            { vanish.x + s.S(0.012f) * t1, at(t1) }, { vanish.x - s.S(0.012f) * t1, at(t1) } });
    }
    s.canvas.Fill(dashes, s.Hsl(45, 0.9f, 0.8f));
}

// A Ferris wheel around the scene's focus, with strings of bulbs over it. Rim, spokes and legs are
// one path in one colour; the cabins are filled one by one because their hues differ. The ground
// goes on last and covers the ends of the legs.
void Fair(Stage& s)
{
    s.Sky(s.Hsl(0, 0.6f, 0.12f), s.Hsl(40, 0.65f, 0.42f), 0.85f);
    Stars(s, 20, 0.5f);
    const float radius = s.S(0.27f);
    const Point hub { s.focus.x, s.focus.y };
    Path frame;
    frame.Ring(hub, radius, radius, s.S(0.012f));
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 30 * std::numbers::pi_v<float> / 180;
        frame.Stroke({ hub, { hub.x + radius * std::cos(a), hub.y + radius * std::sin(a) } }, s.S(0.006f));
    }
    const float ground = hub.y + radius * 1.35f;
    frame.Stroke({ { hub.x - radius * 0.6f, ground }, hub, { hub.x + radius * 0.6f, ground } }, s.S(0.02f));
    s.canvas.Fill(frame, s.Hsl(10, 0.3f, 0.82f), 0.9f);
    for (int i = 0; i < 12; ++i) {
        // The added 15 degrees put each cabin midway between two spokes, which stand 30 degrees
        // apart. The shift in y is the same for every cabin, so they all hang down from the rim
        // instead of pointing away from the hub.
        const float a = (static_cast<float>(i) * 30 + 15) * std::numbers::pi_v<float> / 180;
        const Point at { hub.x + radius * std::cos(a), hub.y + radius * std::sin(a) + s.S(0.03f) };
        Path cabin;
        cabin.RoundRect(
            at.x - s.S(0.028f), at.y - s.S(0.02f), at.x + s.S(0.028f), at.y + s.S(0.026f), s.S(0.012f));
        s.canvas.Fill(cabin, s.Hsl(static_cast<float>(i) * 47, 0.8f, 0.6f));
    }
    // Garlands of bulbs hanging across the top.
    for (int g = 0; g < 2; ++g) {
        const float y0 = s.Y(0.04f + 0.1f * static_cast<float>(g));
        const float sag = s.S(0.1f);
        Path bulbs;
        Path wire;
        std::vector<Point> line;
        for (int i = 0; i <= 14; ++i) {
            const float t = static_cast<float>(i) / 14;
            // A parabola that is 0 at both ends and exactly sag in the middle: 4 * 0.5 * 0.5 = 1.
            const Point p { s.w * t, y0 + sag * 4 * t * (1 - t) };
            line.push_back(p);
            bulbs.Circle({ p.x, p.y + s.S(0.012f) }, s.S(0.011f));
        }
        wire.Stroke(line, 1.2f);
        s.canvas.Fill(wire, s.Hsl(0, 0.2f, 0.15f));
        s.canvas.FillSoft(bulbs, Lamplight(1, 0.7f), 0.8f, s.S(0.025f));
        s.canvas.Fill(bulbs, s.Hsl(50, 1, 0.85f));
    }
    s.canvas.Fill(Band(s, ground, 0, 1, 0), s.Hsl(0, 0.4f, 0.08f));
}

// A small house among dunes. It is painted before them, so a crest that rises in front of it hides
// its foot; painted later, it would stand on top of the sand.
void Dunes(Stage& s)
{
    s.Sky(s.Hsl(10, 0.55f, 0.65f), s.Hsl(30, 0.7f, 0.85f), 0.6f);
    Sun(s, { s.focus.x + s.S(0.2f), s.Y(0.22f) }, s.S(0.09f), s.Hsl(20, 0.9f, 0.95f), 0.35f);
    const float top = s.Y(s.wide ? 0.55f : 0.5f);
    const Point house { s.focus.x - s.S(0.05f), top + s.S(0.015f) };
    Path home;
    const float u = s.S(0.06f);
    home.Rect(house.x - u, house.y - u, house.x + u, house.y + u * 0.2f);
    s.canvas.Fill(home, Rgb { 0.96f, 0.93f, 0.86f });
    Path roof;
    roof.Polygon({ { house.x - u * 1.25f, house.y - u }, { house.x, house.y - u * 1.9f },
        { house.x + u * 1.25f, house.y - u } });
    s.canvas.Fill(roof, s.Hsl(-20, 0.55f, 0.38f));
    Path openings;
    openings.Rect(house.x - u * 0.25f, house.y - u * 0.55f, house.x + u * 0.15f, house.y + u * 0.2f);
    openings.Rect(house.x + u * 0.4f, house.y - u * 0.7f, house.x + u * 0.75f, house.y - u * 0.35f);
    s.canvas.Fill(openings, s.Hsl(0, 0.4f, 0.25f));
    // Each dune's middle line lies 0.07 of the shorter side below the last. The near ones are
    // darker and have more waves across the width, 1.35 against 0.6.
    for (int i = 0; i < 4; ++i) {
        const float t = static_cast<float>(i) / 3;
        s.canvas.Fill(Band(s, top + s.S(0.07f) * static_cast<float>(i) + s.S(0.03f), s.S(0.04f),
                          0.6f + 0.25f * t, s.random.Real(0, 6.28f)),
            LinearGradient({ 0, top }, s.Hsl(20 - 10 * t, 0.6f, 0.68f - 0.3f * t), { 0, s.h },
                s.Hsl(10, 0.5f, 0.3f - 0.15f * t)));
    }
}

// A rainbow with rain on the left side. The clouds' centres end at 0.6 of the width and the drops
// start within 0.65, so the right of the picture stays clear. The ground covers the rainbow's feet
// in a backdrop, where the arcs' centre is at 0.9 of the height and the ground begins at 0.86.
void Rain(Stage& s)
{
    s.Sky(s.Hsl(0, 0.3f, 0.3f), s.Hsl(10, 0.35f, 0.7f), 0.8f);
    const Point centre { s.focus.x, s.Y(s.wide ? 0.9f : 0.7f) };
    const float outer = s.S(s.wide ? 0.62f : 0.5f);
    // Each arc is as thick as the step between radii, 0.03 of the shorter side, so the coloured
    // rings touch without a gap. Their hues are fixed, from 0 to 250, and do not follow the
    // picture's hue.
    for (int i = 0; i < 6; ++i) {
        Path arc;
        arc.Stroke(Path::Arc(centre, outer - s.S(0.03f) * static_cast<float>(i),
                       outer - s.S(0.03f) * static_cast<float>(i), 180, 360),
            s.S(0.03f));
        s.canvas.Fill(arc, FromHsl(static_cast<float>(i) * 50, 0.75f, 0.6f), 0.45f);
    }
    Path clouds;
    for (int i = 0; i < 9; ++i)
        clouds.Circle({ s.X(s.random.Real(-0.05f, 0.6f)), s.Y(0.08f) + s.S(s.random.Real(0, 0.1f)) },
            s.S(s.random.Real(0.07f, 0.13f)));
    s.canvas.Fill(clouds, s.Hsl(0, 0.15f, 0.45f), 0.9f);
    Path drops;
    for (int i = 0; i < 60; ++i) {
        const Point at { s.random.Real(0, s.X(0.65f)), s.random.Real(s.Y(0.15f), s.h) };
        drops.Stroke({ at, { at.x - s.S(0.015f), at.y + s.S(0.05f) } }, 1.1f);
    }
    s.canvas.Fill(drops, { 0.85f, 0.9f, 1.0f }, 0.45f);
    Path ground;
    ground.Rect(0, s.Y(0.86f), s.w, s.h);
    s.canvas.Fill(ground, s.Hsl(0, 0.25f, 0.18f));
    Path puddles;
    puddles.Ellipse({ s.X(0.3f), s.Y(0.92f) }, s.S(0.16f), s.S(0.025f));
    puddles.Ellipse({ s.X(0.75f), s.Y(0.95f) }, s.S(0.12f), s.S(0.02f));
    s.canvas.Fill(puddles, s.Hsl(10, 0.35f, 0.55f), 0.7f);
}

// Here base is the left end of the house's foot, not its middle. The wall goes on for 0.3 of the
// shorter side below base, so that in Rooftops no gap opens between a row and the one painted in
// front of it. The roof juts out by 6% of the width on either side and adds 0.32 of the width to
// the height, which a caller placing things near the ridge must count in.
void HouseShape(Stage& s, Point base, float width, float height, Rgb wall, Rgb roof, bool lit)
{
    Path facade;
    facade.Rect(base.x, base.y - height, base.x + width, base.y + s.S(0.3f));
    s.canvas.Fill(facade, wall);
    Path top;
    top.Polygon({ { base.x - width * 0.06f, base.y - height },
        { base.x + width / 2, base.y - height - width * 0.32f },
        { base.x + width * 1.06f, base.y - height } });
    s.canvas.Fill(top, roof);
    Path windows;
    // Two columns in a wall three cells wide: the windows span 0.45-1.15 and 1.8-2.5 cells. Rows
    // are added from the top until less than a fifth of a cell is left above base, so a taller
    // house gets more of them.
    const float cell = width / 3;
    for (float y = base.y - height + cell * 0.4f; y < base.y - cell * 0.2f; y += cell)
        for (int c = 0; c < 2; ++c)
            windows.Rect(base.x + cell * (0.45f + 1.35f * static_cast<float>(c)), y,
                base.x + cell * (0.45f + 1.35f * static_cast<float>(c)) + cell * 0.7f, y + cell * 0.6f);
    s.canvas.Fill(windows, lit ? Lamplight(0.95f, 0.72f) : s.Hsl(0, 0.3f, 0.25f));
}

void Rooftops(Stage& s)
{
    s.Sky(s.Hsl(0, 0.6f, 0.6f), s.Hsl(25, 0.7f, 0.85f), 0.6f);
    Sun(s, { s.focus.x + s.S(0.18f), s.Y(0.14f) }, s.S(0.07f), s.Hsl(40, 1, 0.95f), 0.35f);
    // Rows go from back to front, with feet at 0.34, 0.51 and 0.68 of the height. Walls get
    // lighter and roofs darker towards the viewer.
    for (int row = 0; row < 3; ++row) {
        const float base = s.Y(0.34f + 0.17f * static_cast<float>(row));
        float x = -s.random.Real(0, s.S(0.1f));
        while (x < s.w) {
            const float width = s.S(s.random.Real(0.12f, 0.18f));
            const float height = s.S(s.random.Real(0.08f, 0.16f));
            HouseShape(s, { x, base }, width, height,
                s.Hsl(s.random.Real(-40, 60), 0.45f, 0.62f + 0.08f * static_cast<float>(row)),
                FromHsl(12, 0.6f, 0.42f - 0.05f * static_cast<float>(row)), false);
            x += width + s.S(0.01f);
        }
    }
}

// Four ridges from far to near, then trees. Each ridge joins nine points with straight lines,
// which gives peaks instead of the soft waves of Band.
void Mountains(Stage& s)
{
    s.Sky(s.Hsl(0, 0.5f, 0.62f), s.Hsl(20, 0.6f, 0.88f), 0.55f);
    Sun(s, { s.focus.x - s.S(0.1f), s.Y(0.2f) }, s.S(0.08f), s.Hsl(40, 1, 0.95f), 0.35f);
    for (int i = 0; i < 4; ++i) {
        const float t = static_cast<float>(i) / 3;
        std::vector<Point> ridge;
        const float base = s.Y(0.35f + 0.12f * static_cast<float>(i));
        // The points only ever rise above the base line, by up to 0.14 of the shorter side on the
        // farthest ridge and half of that on the nearest.
        for (int k = 0; k <= 8; ++k)
            ridge.push_back(
                { s.w * static_cast<float>(k) / 8, base - s.S(s.random.Real(0.0f, 0.14f)) * (1 - 0.5f * t) });
        ridge.push_back({ s.w, s.h + 1 });
        ridge.push_back({ 0, s.h + 1 });
        Path range;
        range.Polygon(ridge);
        s.canvas.Fill(range, s.Hsl(-30 - 20 * t, 0.35f, 0.62f - 0.15f * t * 3));
    }
    // Olive trees along the nearest slope.
    Path trunks;
    Path crowns;
    for (int i = 0; i < 6; ++i) {
        // The nearest ridge never dips below 0.71 of the height, and the trees' feet start at
        // 0.72, so no tree floats in front of a farther ridge. The crowns reach down over the
        // trunks' upper ends and must be filled after them.
        const Point at { s.X(s.random.Real(0.05f, 0.95f)), s.Y(s.random.Real(0.72f, 0.86f)) };
        trunks.Stroke({ at, { at.x, at.y - s.S(0.05f) } }, s.S(0.012f));
        crowns.Ellipse({ at.x, at.y - s.S(0.07f) }, s.S(0.05f), s.S(0.035f));
    }
    s.canvas.Fill(trunks, s.Hsl(-40, 0.3f, 0.12f));
    s.canvas.Fill(crowns, s.Hsl(-60, 0.3f, 0.32f));
}

// A large swirled lollipop at the scene's focus, over scattered sweets and slanting stripes. The
// stick runs from the candy's centre and is painted first, so the candy hides its upper part.
void Sweets(Stage& s)
{
    s.canvas.FillAll(LinearGradient({ 0, 0 }, s.Hsl(0, 0.6f, 0.82f), { s.w, s.h }, s.Hsl(40, 0.6f, 0.72f)));
    Path stripes;
    // A stripe moves right by the picture's full height on its way down, so it slants at 45
    // degrees. Starting at -h rather than 0 is what fills the lower left corner.
    for (float x = -s.h; x < s.w; x += s.S(0.12f))
        stripes.Polygon({ { x, 0 }, { x + s.S(0.05f), 0 }, { x + s.S(0.05f) + s.h, s.h }, { x + s.h, s.h } });
    s.canvas.Fill(stripes, { 1, 1, 1 }, 0.18f);
    for (int i = 0; i < 28; ++i) {
        Path piece;
        const Point at { s.random.Real(0, s.w), s.random.Real(0, s.h) };
        const float size = s.S(s.random.Real(0.02f, 0.05f));
        // A square takes one more draw than a circle, for its turn, so changing the odds here also
        // moves the sweets that follow.
        if (s.random.Chance(0.5f))
            piece.Circle(at, size * 0.6f);
        else
            piece.RoundRect(at.x - size / 2, at.y - size / 2, at.x + size / 2, at.y + size / 2, size * 0.2f)
                .Rotate(at, s.random.Real(0, 90));
        s.canvas.Fill(piece, s.Hsl(s.random.Real(-60, 120), 0.7f, 0.65f), 0.9f);
    }
    const float radius = s.S(0.2f);
    Path stick;
    stick.Stroke({ s.focus, { s.focus.x + radius * 0.4f, s.focus.y + radius * 2.2f } }, s.S(0.03f));
    s.canvas.Fill(stick, Rgb { 0.98f, 0.97f, 0.94f });
    Path candy;
    candy.Circle(s.focus, radius);
    s.canvas.FillSoft(candy, s.Hsl(0, 0.5f, 0.3f), 0.35f, s.S(0.04f));
    s.canvas.Fill(candy, s.Hsl(-20, 0.8f, 0.6f));
    std::vector<Point> spiral;
    // Three full turns, as 6 pi is 3 * 2 pi, with the distance from the centre growing evenly to
    // 0.92 of the radius. Half the stroke's width adds 0.065, so the swirl ends at 0.985 and stays
    // within the candy.
    for (int i = 0; i <= 160; ++i) {
        const float t = static_cast<float>(i) / 160;
        const float a = t * 6 * std::numbers::pi_v<float>;
        spiral.push_back(
            { s.focus.x + radius * 0.92f * t * std::cos(a), s.focus.y + radius * 0.92f * t * std::sin(a) });
    }
    Path swirl;
    swirl.Stroke(spiral, radius * 0.13f);
    s.canvas.Fill(swirl, { 1, 1, 1 }, 0.9f);
}

// Three sailing boats on the water with a row of posts in front. The boats are placed from far to
// near: each one stands lower and further right than the last and is larger, with scales of 0.7,
// 0.95 and 1.2.
void Harbour(Stage& s)
{
    const float horizon = s.Y(s.wide ? 0.55f : 0.42f);
    s.Sky(s.Hsl(0, 0.5f, 0.2f), s.Hsl(30, 0.6f, 0.6f), horizon / s.h);
    Sun(s, { s.focus.x - s.S(0.2f), horizon - s.S(0.22f) }, s.S(0.08f), s.Hsl(40, 0.9f, 0.9f), 0.4f);
    Path water;
    water.Rect(0, horizon, s.w, s.h);
    s.canvas.Fill(
        water, LinearGradient({ 0, horizon }, s.Hsl(-10, 0.5f, 0.4f), { 0, s.h }, s.Hsl(-20, 0.5f, 0.12f)));
    for (int i = 0; i < 3; ++i) {
        const float scale = 0.7f + 0.25f * static_cast<float>(i);
        const Point at { s.focus.x + s.S(-0.28f + 0.28f * static_cast<float>(i))
                + s.S(s.random.Real(-0.03f, 0.03f)),
            horizon + s.S(0.03f + 0.06f * static_cast<float>(i)) };
        // Half the length of the deck; hull, mast, sails and shimmer are all measured in it, so a
        // boat scales as a whole.
        const float u = s.S(0.1f) * scale;
        Path hull;
        hull.Polygon({ { at.x - u, at.y - u * 0.25f }, { at.x + u, at.y - u * 0.25f },
            { at.x + u * 0.7f, at.y + u * 0.15f }, { at.x - u * 0.7f, at.y + u * 0.15f } });
        s.canvas.Fill(hull, s.Hsl(static_cast<float>(i) * 120, 0.55f, 0.3f));
        Path mast;
        mast.Stroke({ { at.x, at.y - u * 0.25f }, { at.x, at.y - u * 1.9f } }, 1.6f);
        s.canvas.Fill(mast, s.Hsl(0, 0.2f, 0.15f));
        Path sails;
        sails.Polygon({ { at.x + u * 0.06f, at.y - u * 1.85f }, { at.x + u * 0.8f, at.y - u * 0.4f },
            { at.x + u * 0.06f, at.y - u * 0.4f } });
        sails.Polygon({ { at.x - u * 0.06f, at.y - u * 1.5f }, { at.x - u * 0.06f, at.y - u * 0.45f },
            { at.x - u * 0.55f, at.y - u * 0.45f } });
        s.canvas.Fill(sails, Rgb { 0.97f, 0.95f, 0.9f });
        Path shimmer;
        shimmer.Rect(at.x - u * 0.7f, at.y + u * 0.3f, at.x + u * 0.7f, at.y + u * 0.36f);
        s.canvas.Fill(shimmer, { 1, 1, 1 }, 0.25f);
    }
    Path posts;
    for (int i = 0; i < 6; ++i) {
        const float x = s.X(0.02f + 0.07f * static_cast<float>(i));
        // Each post stands 0.01 of the shorter side higher than the one to its left, and all run
        // down to the bottom edge.
        posts.Rect(x, horizon + s.S(0.14f) - s.S(0.01f) * static_cast<float>(i), x + s.S(0.018f), s.h);
    }
    s.canvas.Fill(posts, s.Hsl(0, 0.3f, 0.1f));
}

// Three newspaper sheets lying over one another. Each sheet's parts are laid out upright around
// its centre and then turned about that same point by the same angle; a part that missed the turn
// would slip off its sheet.
void Newsprint(Stage& s)
{
    s.canvas.FillAll(LinearGradient({ 0, 0 }, s.Hsl(0, 0.35f, 0.25f), { 0, s.h }, s.Hsl(10, 0.4f, 0.1f)));
    for (int i = 0; i < 3; ++i) {
        const float pw = s.S(0.52f);
        const float ph = pw * 1.3f;
        const Point at { s.focus.x + s.S(-0.1f + 0.1f * static_cast<float>(i)),
            s.focus.y + s.S(-0.02f + 0.03f * static_cast<float>(i)) };
        // The sheets lean by about -12, -2 and 8 degrees, each up to 3 degrees either way, so they
        // fan out and never lie parallel.
        const float turn = -12.0f + 10.0f * static_cast<float>(i) + s.random.Real(-3, 3);
        Path sheet;
        sheet.Rect(at.x - pw / 2, at.y - ph / 2, at.x + pw / 2, at.y + ph / 2).Rotate(at, turn);
        // The shadow is made from a copy, because Translate on the sheet itself would move the
        // paper as well.
        s.canvas.FillSoft(Path(sheet).Translate(s.S(0.01f), s.S(0.02f)), { 0, 0, 0 }, 0.4f, s.S(0.02f));
        s.canvas.Fill(sheet, Rgb { 0.95f, 0.93f, 0.87f });
        Path headline;
        headline.Rect(at.x - pw * 0.42f, at.y - ph * 0.42f, at.x + pw * 0.42f, at.y - ph * 0.32f)
            .Rotate(at, turn);
        s.canvas.Fill(headline, Rgb { 0.15f, 0.15f, 0.17f });
        Path photo;
        photo.Rect(at.x - pw * 0.42f, at.y - ph * 0.27f, at.x - pw * 0.02f, at.y - ph * 0.02f)
            .Rotate(at, turn);
        s.canvas.Fill(photo, s.Hsl(20, 0.5f, 0.5f));
        Path lines;
        for (int k = 0; k < 14; ++k) {
            const float y = at.y - ph * 0.25f + ph * 0.045f * static_cast<float>(k);
            // The first six lines stand to the right of the photo. The seventh begins at 0.02 of
            // the sheet's height below the middle, under the photo's lower edge, and from there on
            // the lines take the full width. Every fifth line is shorter, like the end of a
            // paragraph.
            const float left = (k < 6) ? at.x + pw * 0.04f : at.x - pw * 0.42f;
            lines.Rect(left, y, at.x + pw * 0.42f - (k % 5 == 4 ? pw * 0.2f : 0), y + ph * 0.018f);
        }
        lines.Rotate(at, turn);
        s.canvas.Fill(lines, Rgb { 0.55f, 0.55f, 0.57f });
    }
    Path ring;
    ring.Ring({ s.focus.x + s.S(0.22f), s.focus.y + s.S(0.2f) }, s.S(0.07f), s.S(0.07f), s.S(0.012f));
    s.canvas.Fill(ring, s.Hsl(30, 0.5f, 0.35f), 0.5f);
}

// A leaning trunk with eight fronds, sized wholly by height; base is the middle of the trunk's
// foot. The lean grows with the square of t, so the trunk starts upright and bends more towards
// the top: 0.045 of the height at half way, 0.18 at the end.
void Palm(Stage& s, Point base, float height)
{
    std::vector<Point> trunk;
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12;
        trunk.push_back({ base.x + height * 0.18f * t * t, base.y - height * t });
    }
    Path stem;
    stem.Stroke(trunk, height * 0.05f);
    const Point top = trunk.back();
    s.canvas.Fill(stem, s.Hsl(-30, 0.4f, 0.15f));
    Path fronds;
    for (int i = 0; i < 8; ++i) {
        // Fronds droop: the ones to the sides point further down.
        const float a = -178.0f + static_cast<float>(i) * 25.4f;
        // The further a frond points from straight up, -90, the more it is turned down. The first
        // goes from -178 by 30.8 to -208.8 degrees, which is to the left and below the horizontal.
        const float droop = std::fabs(a + 90.0f) * 0.35f;
        const float turned = a + (a < -90.0f ? -droop : droop);
        const float radians = turned * std::numbers::pi_v<float> / 180;
        // A frond's middle lies 0.2 of the height from the trunk's top and half its length is
        // 0.21, so each begins just behind the top and all of them meet there.
        const Point mid { top.x + height * 0.2f * std::cos(radians),
            top.y + height * 0.2f * std::sin(radians) };
        fronds.Add(Leaf(mid, height * 0.42f, turned, 0.16f));
    }
    s.canvas.Fill(fronds, s.Hsl(-30, 0.4f, 0.15f));
}

// A tall hotel by the sea with a palm at its side. The block's foot is a little below the horizon
// and is painted over the water, so it seems to stand on the near shore. The shade on its right
// side goes on before the windows, which therefore keep their full colour.
void Hotel(Stage& s)
{
    s.Sky(s.Hsl(0, 0.6f, 0.5f), s.Hsl(30, 0.8f, 0.75f), 0.7f);
    const float horizon = s.Y(0.68f);
    Sun(s, { s.focus.x - s.S(0.24f), horizon - s.S(0.1f) }, s.S(0.1f), s.Hsl(40, 1, 0.9f), 0.4f);
    Path sea;
    sea.Rect(0, horizon, s.w, s.h);
    s.canvas.Fill(
        sea, LinearGradient({ 0, horizon }, s.Hsl(-40, 0.5f, 0.4f), { 0, s.h }, s.Hsl(-50, 0.5f, 0.15f)));
    const float width = s.S(0.36f);
    const float left = s.focus.x - width * 0.2f;
    const float top = s.Y(s.wide ? 0.12f : 0.14f);
    const float bottom = horizon + s.S(0.06f);
    Path block;
    block.Rect(left, top, left + width, bottom);
    s.canvas.Fill(block, Rgb { 0.96f, 0.94f, 0.9f });
    Path shade;
    shade.Rect(left + width * 0.72f, top, left + width, bottom);
    s.canvas.Fill(shade, s.Hsl(0, 0.3f, 0.4f), 0.25f);
    Path windows;
    Path rails;
    // Tied to the 0.12 step between floors: the seventh row of windows starts at 0.82 of the
    // block's height and its rails end at 0.895. An eighth would have rails down to 1.015, past
    // the foot of the block.
    const int floors = 7;
    for (int f = 0; f < floors; ++f) {
        const float y = top + (bottom - top) * (0.1f + 0.12f * static_cast<float>(f));
        for (int c = 0; c < 4; ++c) {
            const float x = left + width * (0.08f + 0.23f * static_cast<float>(c));
            windows.Rect(x, y, x + width * 0.14f, y + (bottom - top) * 0.06f);
            rails.Rect(x - width * 0.02f, y + (bottom - top) * 0.06f, x + width * 0.16f,
                y + (bottom - top) * 0.075f);
        }
    }
    s.canvas.Fill(windows, s.Hsl(-40, 0.45f, 0.4f));
    s.canvas.Fill(rails, s.Hsl(0, 0.2f, 0.3f));
    Path sign;
    sign.RoundRect(
        left + width * 0.15f, top - s.S(0.05f), left + width * 0.85f, top - s.S(0.01f), s.S(0.01f));
    s.canvas.Fill(sign, s.Hsl(0, 0.7f, 0.45f));
    Palm(s, { left - s.S(0.12f), bottom + s.S(0.02f) }, s.S(0.36f));
}

// A lit house at night, behind a fence. Its width sets the sizes of the chimney and the glow as
// well, and base is its left end, as HouseShape expects.
void Home(Stage& s)
{
    s.Sky(s.Hsl(0, 0.5f, 0.14f), s.Hsl(25, 0.55f, 0.45f), 0.75f);
    Stars(s, 25, 0.45f);
    Path moon;
    moon.Circle({ s.focus.x - s.S(0.25f), s.Y(0.14f) }, s.S(0.06f));
    s.canvas.Fill(moon, Rgb { 1, 0.97f, 0.88f });
    const float ground = s.Y(s.wide ? 0.78f : 0.54f);
    s.canvas.Fill(Band(s, ground, s.S(0.015f), 0.5f, 0.3f), s.Hsl(-40, 0.35f, 0.16f));
    const float width = s.S(0.44f);
    const Point base { s.focus.x - width / 2, ground };
    Path chimney;
    // Painted before the house, so the roof hides the chimney's foot. Its top is at 0.95 of the
    // width, just above the ridge at 0.62 + 0.32 = 0.94.
    chimney.Rect(
        base.x + width * 0.7f, base.y - width * 0.95f, base.x + width * 0.82f, base.y - width * 0.6f);
    s.canvas.Fill(chimney, s.Hsl(10, 0.4f, 0.3f));
    HouseShape(s, base, width, width * 0.62f, s.Hsl(20, 0.35f, 0.5f), s.Hsl(0, 0.45f, 0.22f), true);
    Path glow;
    glow.Rect(base.x, base.y - width * 0.62f, base.x + width, base.y);
    s.canvas.FillSoft(glow, Lamplight(1, 0.6f), 0.12f, s.S(0.06f));
    Path fence;
    for (float x = 0; x < s.w; x += s.S(0.04f))
        fence.Stroke({ { x, ground + s.S(0.06f) }, { x, ground + s.S(0.01f) } }, s.S(0.012f));
    fence.Stroke({ { 0, ground + s.S(0.03f) }, { s.w, ground + s.S(0.03f) } }, s.S(0.01f));
    s.canvas.Fill(fence, s.Hsl(20, 0.3f, 0.35f));
    Path trees;
    trees.Circle({ s.X(0.08f), ground - s.S(0.1f) }, s.S(0.1f));
    trees.Circle({ s.X(0.94f), ground - s.S(0.08f) }, s.S(0.09f));
    s.canvas.Fill(trees, s.Hsl(-60, 0.3f, 0.12f));
}

using Painter = void (*)(Stage&);

// The one table of scenes, built on first use. Its order and length matter: a picture without a
// known motif picks its scene by position, so inserting, removing or moving an entry gives such
// pictures another scene. With 17 entries a seed of 35 picks index 1, with 18 it picks index 17.
const std::vector<std::pair<std::string_view, Painter>>& Scenes()
{
    static const std::vector<std::pair<std::string_view, Painter>> scenes { { "horizon", Horizon },
        { "lighthouse", Lighthouse }, { "windows", Windows }, { "waves", Waves }, { "leaves", Leaves },
        { "snow", Snow }, { "road", Road }, { "fair", Fair }, { "dunes", Dunes }, { "rain", Rain },
        { "rooftops", Rooftops }, { "mountains", Mountains }, { "sweets", Sweets }, { "harbour", Harbour },
        { "newsprint", Newsprint }, { "hotel", Hotel }, { "home", Home } };
    return scenes;
}

// The motif must match a name exactly, in lower case. There is always a painter to return, even
// for an empty title, as the remainder stays within the table.
Painter PainterFor(const PictureDesign& design)
{
    for (const auto& [name, painter] : Scenes())
        if (name == design.motif)
            return painter;
    // A scene the renderer does not know, or none: one picked by the title, so it stays the same.
    return Scenes()[SeedOf(design.title) % Scenes().size()].second;
}

struct Texts {
    TextBlock kicker;
    TextBlock title;
    TextBlock caption;
};

// An empty box is left out rather than merged, since its coordinates would otherwise stretch the
// result to a place where no letters are.
InkBox Union(InkBox a, InkBox b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return { std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1) };
}

// The highest luminance among the pixels in the box, clipped to the canvas; 0 if they do not
// overlap. The maximum is used and not the mean, because a single bright spot can swallow part of
// a letter.
float BrightestUnder(const Canvas& canvas, InkBox box)
{
    float brightest = 0;
    for (int y = std::max(0, static_cast<int>(box.y0));
         y < std::min(canvas.height(), static_cast<int>(box.y1)); ++y)
        for (int x = std::max(0, static_cast<int>(box.x0));
             x < std::min(canvas.width(), static_cast<int>(box.x1)); ++x)
            brightest = std::max(brightest, Luminance(canvas.At(x, y)));
    return brightest;
}

// Darkens the ground under a text until light letters stand out from every pixel of it
// by the contrast readable text needs (4.5:1), however bright the scene is there.
void Calm(Canvas& canvas, InkBox box, Rgb letters, Rgb night, float unit)
{
    constexpr float neededContrast = 4.5f;
    const float letterLuminance = Luminance(letters);
    if (box.empty())
        return;
    Path ground;
    ground.RoundRect(box.x0 - unit * 0.03f, box.y0 - unit * 0.02f, box.x1 + unit * 0.03f,
        box.y1 + unit * 0.02f, unit * 0.02f);
    // The brightness is measured anew before each round, so ground that is already dark is left
    // alone. For letters with a luminance of 0.95 the rounds end once the brightest pixel is at or
    // below 1.0 / 4.5 - 0.05, about 0.17. Six rounds are the most, whatever has been reached by
    // then.
    for (int round = 0;
         round < 6 && (letterLuminance + 0.05f) / (BrightestUnder(canvas, box) + 0.05f) < neededContrast;
         ++round)
        canvas.FillSoft(ground, night, 0.45f, unit * 0.03f);
}

// Chooses the text sizes, stacks the blocks upwards from the bottom margin, darkens the ground and
// draws the letters. The scene must already be on the canvas, since Calm measures what is there.
// Returns the box around the ink of all three texts.
InkBox SetTexts(Canvas& canvas, const PictureDesign& design, bool wide)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const float unit = wide ? h * 0.72f : w; // backdrops set type as if they were a poster of their height
    const float margin = unit * type.margin;
    const float textWidth = wide ? w * type.bannerTextWidth : w - 2 * margin;
    const auto& bold = Typeface::Get(Weight::Bold);
    const auto& regular = Typeface::Get(Weight::Regular);
    // On a 256-wide poster the title first tries up to two lines at sizes from 32 down to 21.76.
    // If that cuts it, the second try goes from 21.76 down to 15.36, with three lines on a poster
    // and still two on a backdrop.
    const TextFit titleFit { unit * type.titleMax, unit * type.titleTwoLinesMin, textWidth, 2, 1.08f,
        -0.01f };
    TextBlock title = bold.Set(design.title, titleFit);
    if (title.cut) {
        TextFit longer = titleFit;
        longer.maxSize = unit * type.titleTwoLinesMin;
        longer.minSize = unit * type.titleMin;
        longer.maxLines = wide ? type.bannerTitleLines : type.posterTitleLines;
        title = bold.Set(design.title, longer);
    }
    const TextBlock kicker = bold.Set(UpperCase(design.kicker),
        { unit * type.kicker, unit * type.kicker * 0.7f, textWidth, 1, 1.1f, 0.12f });
    const TextBlock caption = regular.Set(
        design.caption, { unit * type.caption, unit * type.caption * 0.7f, textWidth, 1, 1.1f, 0.04f });
    const float gap = unit * type.gap;

    // Here bottom is the lowest y still free, and it moves up block by block: caption, title,
    // kicker, then the bar. A caption or kicker without lines does not move it, so no double gap
    // is left where one is missing.
    float bottom = h - margin;
    const float captionTop = bottom - caption.Height();
    if (!caption.lines.empty())
        bottom = captionTop - gap;
    const float titleTop = bottom - title.Height();
    bottom = titleTop - gap;
    const float kickerTop = bottom - kicker.Height();
    if (!kicker.lines.empty())
        bottom = kickerTop - gap;
    const float barTop = bottom - unit * 0.012f;

    // The scrim rises a little above the texts so the letters sit on a calm, dark ground.
    const Rgb night = FromHsl(static_cast<float>(design.hue), 0.4f, 0.05f);
    const float scrimTop = std::max(0.0f, barTop - unit * 0.3f);
    if (wide) {
        // A backdrop has its texts at the left, so it is darkened from that side. On a 512x288
        // picture this fade ends at x = 287 + 39, about 326, while the scene's focus lies at 348
        // and stays bright.
        canvas.Fade(night, { 0, 0 }, type.scrimOpacity * 0.95f, { textWidth + margin * 2.5f, 0 }, 0);
        canvas.Fade(night, { 0, scrimTop }, 0, { 0, h }, type.scrimOpacity * 0.7f);
    } else {
        canvas.Fade(night, { 0, scrimTop }, 0, { 0, titleTop }, type.scrimOpacity * 0.72f);
        canvas.Fade(night, { 0, titleTop }, 0, { 0, h }, type.scrimOpacity * 0.45f);
    }

    const Rgb accent = FromHsl(static_cast<float>(design.hue) + 30, 0.9f, 0.7f);
    const Rgb white { 0.98f, 0.98f, 0.97f };
    const Rgb grey { 0.82f, 0.83f, 0.86f };
    // All three grounds are calmed before any letter is drawn. After that, the bright letters
    // themselves would be measured as ground, and a later patch could darken letters already set
    // beside it.
    Calm(canvas, bold.Ink(kicker, margin, kickerTop, textWidth, Align::Left), accent, night, unit);
    Calm(canvas, bold.Ink(title, margin, titleTop, textWidth, Align::Left), white, night, unit);
    Calm(canvas, regular.Ink(caption, margin, captionTop, textWidth, Align::Left), grey, night, unit);

    Path bar;
    bar.RoundRect(margin, barTop, margin + unit * type.accentBar, barTop + unit * 0.012f, unit * 0.006f);
    canvas.Fill(bar, accent);
    kicker.lines.empty() ? void()
                         : bold.Draw(canvas, kicker, margin, kickerTop, textWidth, Align::Left, accent);
    bold.Draw(canvas, title, margin, titleTop, textWidth, Align::Left, white);
    regular.Draw(canvas, caption, margin, captionTop, textWidth, Align::Left, grey);
    // Ink gets the same position, width and alignment as the matching Draw call; they must be
    // changed together, or the box reported no longer fits the letters.
    InkBox ink = bold.Ink(title, margin, titleTop, textWidth, Align::Left);
    ink = Union(ink, bold.Ink(kicker, margin, kickerTop, textWidth, Align::Left));
    return Union(ink, regular.Ink(caption, margin, captionTop, textWidth, Align::Left));
}

} // namespace

const std::vector<std::string_view>& SceneNames()
{
    // Built once from Scenes, in the same order, so a new scene needs an entry only there.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& [name, painter] : Scenes())
            out.push_back(name);
        return out;
    }();
    return names;
}

// Covers a-z and the accented Latin letters from U+00E0 to U+00FE, whose capitals lie 0x20 lower:
// U+00E9 becomes U+00C9. U+00F7 is the division sign and would turn into the multiplication sign,
// so it is skipped. Any other character stays as it is, and the number of characters does not
// change.
std::string UpperCase(std::string_view utf8)
{
    auto text = DecodeUtf8(utf8);
    for (char32_t& c : text)
        if ((c >= U'a' && c <= U'z') || (c >= U'\u00E0' && c <= U'\u00FE' && c != U'\u00F7'))
            c -= 0x20;
    return EncodeUtf8(text);
}

// The canvas's own proportions decide the layout, not the design's shape. The focus is set to the
// right on a backdrop and to the upper middle on a poster, away from where SetTexts puts the
// letters. The scene has to be finished before the texts go on.
InkBox PaintPoster(Canvas& canvas, const PictureDesign& design)
{
    const bool wide = canvas.width() > canvas.height();
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    Stage stage { canvas, w, h, std::min(w, h), wide,
        wide ? Point { w * 0.68f, h * 0.42f } : Point { w * 0.5f, h * 0.32f }, static_cast<float>(design.hue),
        ArtRandom(design.seed) };
    PainterFor(design)(stage);
    return SetTexts(canvas, design, wide);
}

} // namespace service::demo
