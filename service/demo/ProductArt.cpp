/*
 * Draws catalogue products as flat silhouettes, either as a tinted picture with backdrop and floor
 * shadow or as a white mask. A motif name is looked up in a table of painter functions, and the
 * painter found receives an Art, which carries the canvas, the tones and the scale. Painters work
 * in design units, and Art turns these into canvas pixels just before filling. Nothing is kept
 * between pictures but the table and the list of names, each built on first use. Later fills cover
 * earlier ones, so the order of calls within a painter is part of the drawing.
 */
#include "service/demo/ProductArt.h"

#include "service/demo/ArtRandom.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace service::demo {

namespace {

// The tones a silhouette is painted in: the product's colour and the materials around it.
struct Tones {
    Rgb main;
    Rgb dark; // shade and seams of the main colour
    Rgb light; // its highlights
    Rgb metal;
    Rgb glass; // lenses, screens, holes
    Rgb paper; // white parts: soles, faces, labels
};

// Silhouettes are drawn on a 256-unit square and scaled to the picture.
constexpr float designSize = 256.0f;

// Holds the canvas by reference, so an Art must not outlive it, and its const methods can still
// paint.
struct Art {
    Canvas& canvas;
    Tones tone;
    // Canvas pixels per design unit: a 512-pixel square gives 512 / 256 = 2.
    float scale;

    // Takes the path by value, so the caller's own path stays in design units and can be used
    // again.
    void Fill(Path path, Rgb colour, float alpha = 1.0f) const
    {
        canvas.Fill(path.Scale({ 0, 0 }, scale), colour, alpha);
    }
    // Scales the path but not the shader, so a gradient's points must already be in canvas pixels.
    // That is why callers multiply them by the scale.
    void Fill(Path path, const Shader& shader) const { canvas.Fill(path.Scale({ 0, 0 }, scale), shader); }
    // The main colour, lit from the top left.
    Shader Lit(float y0, float y1) const
    {
        // Both ends have x = 0, so the colour changes with height alone. Lit(50, 206) at scale 2
        // runs from light at pixel row 100 to main at row 412.
        return LinearGradient({ 0, y0 * scale }, tone.light, { 0, y1 * scale }, tone.main);
    }
    // The stroke is built in design units and scaled with the rest by Fill, so a width of 3
    // becomes 6 pixels at scale 2 and keeps its proportion at other sizes.
    void Line(std::vector<Point> points, float width, Rgb colour, float alpha = 1.0f) const
    {
        Path path;
        path.Stroke(points, width);
        Fill(path, colour, alpha);
    }
};

Path Poly(std::vector<Point> points)
{
    Path path;
    return path.Polygon(points);
}

// Takes two opposite corners, not a width and height: Round(92, 150, 118, 156, 2) is 26 wide and 6
// high.
Path Round(float x0, float y0, float x1, float y1, float r)
{
    Path path;
    return path.RoundRect(x0, y0, x1, y1, r);
}

Path Disc(Point c, float r)
{
    Path path;
    return path.Circle(c, r);
}

// The outline mirrors around x = 128: each left point has a partner on the right, and their x
// values add up to 256, as with 102 and 154. Lapels, pockets and cuffs follow the same rule, so
// move both sides together.
void Jacket(const Art& a)
{
    const Path body = Poly({ { 102, 50 }, { 76, 60 }, { 54, 96 }, { 42, 190 }, { 68, 194 }, { 80, 124 },
        { 82, 206 }, { 174, 206 }, { 176, 124 }, { 188, 194 }, { 214, 190 }, { 202, 96 }, { 180, 60 },
        { 154, 50 }, { 128, 68 } });
    a.Fill(body, a.Lit(50, 206));
    a.Fill(Poly({ { 102, 50 }, { 128, 68 }, { 128, 118 }, { 108, 96 }, { 114, 74 } }), a.tone.dark);
    a.Fill(Poly({ { 154, 50 }, { 128, 68 }, { 128, 118 }, { 148, 96 }, { 142, 74 } }), a.tone.dark);
    a.Line({ { 128, 70 }, { 128, 204 } }, 3, a.tone.metal);
    a.Fill(Round(92, 150, 118, 156, 2), a.tone.dark);
    a.Fill(Round(138, 150, 164, 156, 2), a.tone.dark);
    a.Line({ { 68, 186 }, { 44, 183 } }, 4, a.tone.dark);
    a.Line({ { 188, 186 }, { 212, 183 } }, 4, a.tone.dark);
}

void Sunglasses(const Art& a)
{
    // The side arms go first, so that the frames cover their inner ends at x 40 and 216.
    a.Line({ { 40, 112 }, { 22, 104 } }, 7, a.tone.dark);
    a.Line({ { 216, 112 }, { 234, 104 } }, 7, a.tone.dark);
    for (const float cx : { 84.0f, 172.0f }) {
        // Points away from the nose, so the lowest drawn point of each frame leans outwards: 84 -
        // 10 = 74 on the left, 172 + 10 = 182 on the right.
        const float s = cx < 128 ? -1.0f : 1.0f;
        Path frame;
        frame.MoveTo({ cx - 46, 104 })
            .LineTo({ cx + 46, 104 })
            .QuadTo({ cx + 48, 160 }, { cx + 10 * s, 164 })
            .QuadTo({ cx - 44, 164 }, { cx - 46, 104 });
        a.Fill(frame, a.tone.main);
        Path lens;
        lens.MoveTo({ cx - 38, 111 })
            .LineTo({ cx + 38, 111 })
            .QuadTo({ cx + 40, 154 }, { cx + 8 * s, 156 })
            .QuadTo({ cx - 36, 156 }, { cx - 38, 111 });
        a.Fill(lens,
            LinearGradient({ 0, 111 * a.scale }, Mix(a.tone.glass, a.tone.main, 0.35f), { 0, 156 * a.scale },
                a.tone.glass));
        a.Fill(Poly({ { cx - 28, 116 }, { cx - 14, 116 }, { cx - 32, 146 }, { cx - 36, 132 } }), a.tone.paper,
            0.35f);
    }
    a.Line(Path::Arc({ 128, 116 }, 18, 12, 200, 340), 7, a.tone.main);
}

void Watch(const Art& a)
{
    a.Fill(Round(104, 28, 152, 228, 14), a.Lit(28, 228));
    // Marks across the strap, left out where the case will lie. The case spans y 78 to 178, so of
    // the steps from 50 to 190 just 50, 70 and 190 are drawn.
    for (float y = 50; y < 210; y += 20)
        if (y < 84 || y > 172)
            a.Line({ { 110, y }, { 146, y } }, 2, a.tone.dark, 0.6f);
    // Painted before the case, whose edge reaches x 178 and so covers the join at 176.
    a.Fill(Round(176, 118, 188, 138, 3), a.tone.metal);
    a.Fill(Disc({ 128, 128 }, 50), a.tone.metal);
    a.Fill(Disc({ 128, 128 }, 42), a.tone.paper);
    // Twelve marks 30 degrees apart, starting at the right-hand side. Every third one starts
    // nearer the centre, at 30 instead of 34, and is 8 units long instead of 4. All end at 38,
    // inside the face's radius of 42.
    for (int i = 0; i < 12; ++i) {
        const float angle = static_cast<float>(i) * 30 * std::numbers::pi_v<float> / 180;
        const float inner = i % 3 == 0 ? 30.0f : 34.0f;
        a.Line({ { 128 + inner * std::cos(angle), 128 + inner * std::sin(angle) },
                   { 128 + 38 * std::cos(angle), 128 + 38 * std::sin(angle) } },
            i % 3 == 0 ? 3.5f : 2.0f, a.tone.glass);
    }
    a.Line({ { 128, 128 }, { 128, 100 } }, 4, a.tone.glass);
    a.Line({ { 128, 128 }, { 150, 138 } }, 3, a.tone.glass);
    // Comes last to hide the point where the two hands meet.
    a.Fill(Disc({ 128, 128 }, 4), a.tone.main);
}

void Trainers(const Art& a)
{
    Path upper;
    upper.MoveTo({ 40, 168 })
        .LineTo({ 50, 112 })
        .QuadTo({ 70, 104 }, { 92, 116 })
        .LineTo({ 112, 92 })
        .QuadTo({ 128, 88 }, { 134, 102 })
        .QuadTo({ 176, 130 }, { 206, 142 })
        .QuadTo({ 222, 150 }, { 220, 170 });
    a.Fill(upper, a.Lit(90, 170));
    // The sole starts at y 164 and overlaps the foot of the upper, which ends at 168 to 170, so no
    // gap shows between them.
    a.Fill(Round(34, 164, 224, 190, 12), a.tone.paper);
    a.Line({ { 40, 184 }, { 218, 184 } }, 3, a.tone.dark, 0.5f);
    a.Line({ { 70, 150 }, { 120, 134 }, { 176, 150 } }, 8, a.tone.light);
    // Each lace sits 13 right of and 8 below the one before, following the slope of the upper: the
    // first starts at (118, 104), the last at (157, 128).
    for (int i = 0; i < 4; ++i) {
        const float x = 118 + static_cast<float>(i) * 13;
        a.Line({ { x, 104 + static_cast<float>(i) * 8 }, { x + 12, 100 + static_cast<float>(i) * 8 } }, 3,
            a.tone.paper);
    }
    a.Fill(Round(40, 116, 54, 164, 5), a.tone.dark);
}

void Bag(const Art& a)
{
    // The handle's ends lie near y 112, just under the body's top edge at 110, so the body must be
    // painted after it.
    a.Line(Path::Arc({ 128, 112 }, 40, 56, 180, 360), 10, a.tone.dark);
    Path body;
    body.MoveTo({ 62, 110 })
        .LineTo({ 194, 110 })
        .LineTo({ 208, 196 })
        .QuadTo({ 210, 208 }, { 196, 208 })
        .LineTo({ 60, 208 })
        .QuadTo({ 46, 208 }, { 48, 196 });
    a.Fill(body, a.Lit(110, 208));
    a.Fill(Poly({ { 62, 110 }, { 194, 110 }, { 184, 150 }, { 72, 150 } }), a.tone.dark);
    a.Fill(Round(116, 140, 140, 160, 4), a.tone.metal);
    a.Line({ { 64, 196 }, { 192, 196 } }, 2, a.tone.dark, 0.5f);
}

void Lamp(const Art& a)
{
    Path glow;
    glow.Ellipse({ 128, 126 }, 70, 26);
    // Goes straight to the canvas rather than through Fill, so both the path and the softness have
    // to be scaled here. It is painted first to stay behind the stand and the shade.
    a.canvas.FillSoft(Path(glow).Scale({ 0, 0 }, a.scale), a.tone.paper, 0.5f, 14 * a.scale);
    // Runs up to y 110, under the shade, and down to 196, inside the base; both are painted later
    // and hide its ends.
    a.Line({ { 128, 110 }, { 128, 196 } }, 7, a.tone.metal);
    Path base;
    base.Ellipse({ 128, 200 }, 46, 12);
    a.Fill(base, a.tone.dark);
    Path shade;
    shade.MoveTo({ 92, 48 }).LineTo({ 164, 48 }).LineTo({ 196, 120 }).QuadTo({ 128, 132 }, { 60, 120 });
    a.Fill(shade, a.Lit(48, 124));
    a.Line({ { 96, 56 }, { 160, 56 } }, 3, a.tone.light);
}

void Sofa(const Art& a)
{
    // Built from back to front: the seat overlaps the back's lower edge, and the arms then cover
    // the seat's ends at x 70 and 186.
    a.Fill(Round(54, 82, 202, 148, 18), a.Lit(82, 148));
    a.Fill(Round(70, 134, 186, 176, 10), a.tone.main);
    a.Line({ { 128, 138 }, { 128, 172 } }, 3, a.tone.dark);
    a.Line({ { 128, 90 }, { 128, 140 } }, 3, a.tone.dark, 0.6f);
    a.Fill(Round(34, 112, 76, 190, 16), a.tone.dark);
    a.Fill(Round(180, 112, 222, 190, 16), a.tone.dark);
    a.Fill(Round(62, 172, 194, 190, 6), a.tone.dark);
    for (const float x : { 46.0f, 204.0f })
        a.Fill(Round(x, 188, x + 8, 206, 2), a.tone.glass);
}

void Mug(const Art& a)
{
    Path handle;
    // The ring is centred on the mug's right side, x 168, so the body painted next hides its left
    // half and leaves a handle.
    handle.Ring({ 168, 140 }, 26, 30, 14);
    a.Fill(handle, a.tone.dark);
    a.Fill(Round(72, 84, 168, 200, 14), a.Lit(84, 200));
    Path rim;
    rim.Ellipse({ 120, 88 }, 48, 8);
    a.Fill(rim, a.tone.dark);
    a.Fill(Round(84, 110, 96, 176, 6), a.tone.paper, 0.35f);
    for (const float x : { 104.0f, 126.0f })
        a.Line({ { x, 70 }, { x + 8, 56 }, { x, 42 }, { x + 8, 28 } }, 4, a.tone.metal, 0.7f);
}

void Bicycle(const Art& a)
{
    for (const float cx : { 66.0f, 190.0f }) {
        Path tyre;
        tyre.Ring({ cx, 164 }, 42, 42, 8);
        a.Fill(tyre, a.tone.glass);
        for (int i = 0; i < 8; ++i) {
            const float angle = static_cast<float>(i) * 22.5f * std::numbers::pi_v<float> / 180;
            a.Line({ { cx - 38 * std::cos(angle), 164 - 38 * std::sin(angle) },
                       { cx + 38 * std::cos(angle), 164 + 38 * std::sin(angle) } },
                1.2f, a.tone.metal);
        }
    }
    // The tubes share these joints, so moving one point keeps the frame connected. The points rear
    // and front repeat the wheel centres used above, (66, 164) and (190, 164), and must move with
    // them.
    const Point rear { 66, 164 }, crank { 124, 164 }, seat { 106, 96 }, head { 178, 100 }, front { 190, 164 };
    a.Line({ rear, seat, crank, rear }, 7, a.tone.main);
    a.Line({ seat, head, crank }, 8, a.tone.main);
    a.Line({ head, front }, 7, a.tone.main);
    a.Line({ seat, { 102, 80 } }, 5, a.tone.metal);
    a.Fill(Round(86, 72, 120, 82, 5), a.tone.glass);
    a.Line({ head, { 174, 82 }, { 196, 76 } }, 5, a.tone.glass);
    a.Fill(Disc(crank, 9), a.tone.metal);
}

void Camera(const Art& a)
{
    // The hump reaches down to y 96, and the body starting at 86 covers its lower edge.
    a.Fill(Round(80, 66, 136, 96, 6), a.tone.dark);
    a.Fill(Round(44, 86, 212, 194, 16), a.Lit(86, 194));
    a.Fill(Round(44, 112, 212, 170, 0), a.tone.dark, 0.35f);
    a.Fill(Round(160, 74, 184, 88, 3), a.tone.metal);
    a.Fill(Round(180, 98, 200, 110, 2), a.tone.paper, 0.8f);
    // The lens is a stack of discs that shrink from 44 to 20; in another order the larger ones
    // would hide the smaller.
    a.Fill(Disc({ 128, 140 }, 44), a.tone.metal);
    a.Fill(Disc({ 128, 140 }, 34), a.tone.glass);
    a.Fill(Disc({ 128, 140 }, 20), Mix(a.tone.glass, a.tone.main, 0.4f));
    a.Fill(Disc({ 116, 128 }, 7), a.tone.paper, 0.7f);
}

void Headphones(const Art& a)
{
    a.Line(Path::Arc({ 128, 136 }, 74, 84, 180, 360), 14, a.tone.main);
    a.Line(Path::Arc({ 128, 136 }, 74, 84, 200, 340), 4, a.tone.light);
    for (const float x : { 38.0f, 180.0f }) {
        a.Fill(Round(x, 118, x + 38, 196, 16), a.Lit(118, 196));
        // Puts the pad on the side facing the head, 4 units beyond the cup: the left cup ends at x
        // 76 and its pad at 80, the right cup starts at 180 and its pad at 176.
        const float inner = x < 128 ? x + 30 : x - 4;
        a.Fill(Round(inner, 124, inner + 12, 190, 6), a.tone.glass);
    }
}

void Dress(const Art& a)
{
    a.Line({ { 106, 36 }, { 110, 64 } }, 5, a.tone.dark);
    a.Line({ { 150, 36 }, { 146, 64 } }, 5, a.tone.dark);
    Path dress;
    dress.MoveTo({ 104, 60 })
        .QuadTo({ 128, 76 }, { 152, 60 })
        .LineTo({ 148, 116 })
        .LineTo({ 206, 208 })
        .QuadTo({ 128, 224 }, { 50, 208 })
        .LineTo({ 108, 116 });
    a.Fill(dress, a.Lit(60, 214));
    a.Fill(Poly({ { 107, 112 }, { 149, 112 }, { 150, 124 }, { 106, 124 } }), a.tone.dark);
    // Folds fan out from the waist: their upper ends keep 15 percent of the distance from the
    // centre, so the fold ending at x 100 starts at 128 - 28 * 0.15 = 123.8.
    for (const float x : { 100.0f, 128.0f, 156.0f })
        a.Line({ { 128 + (x - 128) * 0.15f, 126 }, { x, 210 } }, 2, a.tone.dark, 0.45f);
}

void Shirt(const Art& a)
{
    const Path body = Poly({ { 104, 48 }, { 70, 60 }, { 36, 98 }, { 58, 124 }, { 82, 108 }, { 82, 212 },
        { 174, 212 }, { 174, 108 }, { 198, 124 }, { 220, 98 }, { 186, 60 }, { 152, 48 }, { 128, 58 } });
    a.Fill(body, a.Lit(48, 212));
    a.Fill(Poly({ { 104, 48 }, { 128, 58 }, { 118, 82 }, { 100, 64 } }), a.tone.paper, 0.9f);
    a.Fill(Poly({ { 152, 48 }, { 128, 58 }, { 138, 82 }, { 156, 64 } }), a.tone.paper, 0.9f);
    a.Line({ { 128, 64 }, { 128, 210 } }, 2, a.tone.dark, 0.6f);
    // Gives five buttons, at y 92, 116, 140, 164 and 188. At x 133 with radius 3 they stay clear
    // of the centre line at 128.
    for (float y = 92; y < 210; y += 24)
        a.Fill(Disc({ 133, y }, 3), a.tone.paper);
    a.Fill(Round(94, 100, 118, 124, 3), a.tone.dark, 0.45f);
}

void Hat(const Art& a)
{
    Path brim;
    brim.Ellipse({ 128, 166 }, 104, 28);
    a.Fill(brim, a.tone.dark);
    Path crown;
    crown.MoveTo({ 78, 162 })
        .LineTo({ 84, 94 })
        .QuadTo({ 100, 70 }, { 128, 82 })
        .QuadTo({ 156, 70 }, { 172, 94 })
        .LineTo({ 178, 162 })
        .QuadTo({ 128, 178 }, { 78, 162 });
    a.Fill(crown, a.Lit(70, 170));
    Path band;
    band.MoveTo({ 80, 140 })
        .QuadTo({ 128, 152 }, { 176, 140 })
        .LineTo({ 178, 160 })
        .QuadTo({ 128, 174 }, { 78, 160 });
    // Slightly see-through, so the crown's shading still shows in the band.
    a.Fill(band, a.tone.glass, 0.8f);
}

void Scarf(const Art& a)
{
    Path loop;
    loop.Ring({ 128, 78 }, 50, 28, 24);
    a.Fill(loop, a.tone.dark);
    Path front;
    front.Ellipse({ 128, 96 }, 54, 18);
    a.Fill(front, a.tone.main);
    // Each tail is laid out upright and turned about the middle of its top edge, so the upper end
    // stays under the loop while the foot swings out.
    Path left = Round(88, 96, 124, 206, 8);
    left.Rotate({ 106, 96 }, 8);
    Path right = Round(130, 100, 164, 190, 8);
    right.Rotate({ 147, 100 }, -6);
    // The right tail goes first, so that the left one lies over it where they meet.
    a.Fill(right, a.tone.dark);
    a.Fill(left, a.Lit(96, 206));
    for (const float y : { 130.0f, 160.0f }) {
        // Stripes are laid out on the upright tail and take its pivot and angle; with other values
        // they would slide off it.
        Path stripe = Round(88, y, 124, y + 8, 0);
        a.Fill(stripe.Rotate({ 106, 96 }, 8), a.tone.light);
    }
    // Placed by hand to meet the turned left tail. Eight degrees over 110 units shift its foot
    // about 15 sideways, from x 106 to 91, and the threads run from 74 to 106.5 around that. A
    // change of the tail's angle or length needs new positions here.
    for (int i = 0; i < 6; ++i) {
        const float x = 74 + static_cast<float>(i) * 6.5f;
        a.Line({ { x, 208 }, { x - 1, 222 } }, 2.5f, a.tone.main);
    }
}

void Backpack(const Art& a)
{
    a.Line(Path::Arc({ 128, 70 }, 22, 20, 180, 360), 7, a.tone.dark);
    a.Fill(Round(68, 64, 188, 212, 38), a.Lit(64, 212));
    a.Fill(Round(86, 132, 170, 200, 14), a.tone.dark);
    a.Line({ { 96, 146 }, { 160, 146 } }, 3, a.tone.metal);
    a.Line(Path::Arc({ 128, 112 }, 48, 36, 195, 345), 3, a.tone.dark);
    a.Fill(Round(56, 100, 72, 190, 7), a.tone.dark);
    a.Fill(Round(184, 100, 200, 190, 7), a.tone.dark);
}

void Laptop(const Art& a)
{
    a.Fill(Round(60, 56, 196, 152, 8), a.tone.dark);
    // Runs corner to corner across the screen, so x and y both need the scale.
    a.Fill(Round(68, 64, 188, 144, 3),
        LinearGradient(
            { 68 * a.scale, 64 * a.scale }, a.tone.light, { 188 * a.scale, 144 * a.scale }, a.tone.glass));
    Path base;
    base.MoveTo({ 48, 152 })
        .LineTo({ 208, 152 })
        .LineTo({ 230, 176 })
        .QuadTo({ 230, 182 }, { 222, 182 })
        .LineTo({ 34, 182 })
        .QuadTo({ 26, 182 }, { 26, 176 });
    a.Fill(base, a.Lit(150, 182));
    a.Fill(Round(108, 166, 148, 172, 2), a.tone.dark);
}

void Phone(const Art& a)
{
    a.Fill(Round(88, 34, 168, 222, 18), a.Lit(34, 222));
    a.Fill(Round(96, 46, 160, 210, 10),
        LinearGradient({ 96 * a.scale, 46 * a.scale }, Mix(a.tone.light, a.tone.paper, 0.4f),
            { 160 * a.scale, 210 * a.scale }, a.tone.glass));
    a.Fill(Round(116, 50, 140, 56, 3), a.tone.glass);
    // Tiles are 12 wide and 18 apart, which leaves gaps of 6. The columns span x 104 to 152, 8
    // units inside the screen on either side.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            a.Fill(Round(104 + static_cast<float>(column) * 18, 70 + static_cast<float>(row) * 18,
                       116 + static_cast<float>(column) * 18, 82 + static_cast<float>(row) * 18, 3),
                a.tone.paper, 0.5f);
}

void Perfume(const Art& a)
{
    a.Fill(Round(104, 44, 152, 88, 8), a.tone.glass);
    a.Fill(Round(116, 86, 140, 108, 2), a.tone.metal);
    a.Fill(Round(72, 104, 184, 210, 22),
        LinearGradient({ 0, 104 * a.scale }, a.tone.light, { 0, 210 * a.scale }, a.tone.dark));
    // Inset by 12 at the sides and 10 above and below, so a rim of the bottle stays visible; being
    // see-through, it also keeps the bottle's gradient.
    a.Fill(Round(84, 114, 172, 200, 14), a.tone.main, 0.6f);
    a.Fill(Round(100, 142, 156, 172, 3), a.tone.paper, 0.9f);
    a.Line({ { 112, 157 }, { 144, 157 } }, 3, a.tone.dark);
    a.Fill(Round(84, 118, 94, 196, 5), a.tone.paper, 0.35f);
}

void Vase(const Art& a)
{
    // The first entry has to spell out std::pair, because the list's element type is deduced from
    // it; the bare braces after it rely on that.
    for (const auto& [tip, bloom] : { std::pair { Point { 96, 40 }, 0.0f }, { Point { 130, 26 }, 40.0f },
             { Point { 164, 44 }, 80.0f } }) {
        // Stems start at y 86, below the vase's top edge at 70, so the vase painted later hides
        // their lower ends.
        a.Line({ { 128, 86 }, tip }, 3, a.tone.dark);
        a.Fill(Disc(tip, 12), FromHsl(bloom + 330, 0.6f, 0.65f));
        a.Fill(Disc(tip, 5), a.tone.paper);
    }
    Path vase;
    vase.MoveTo({ 106, 70 })
        .LineTo({ 150, 70 })
        .QuadTo({ 140, 92 }, { 150, 108 })
        .QuadTo({ 196, 144 }, { 174, 190 })
        .QuadTo({ 164, 206 }, { 158, 212 })
        .LineTo({ 98, 212 })
        .QuadTo({ 92, 206 }, { 82, 190 })
        .QuadTo({ 60, 144 }, { 106, 108 })
        .QuadTo({ 116, 92 }, { 106, 70 });
    a.Fill(vase, a.Lit(70, 212));
    Path rim;
    rim.Ellipse({ 128, 70 }, 23, 5);
    a.Fill(rim, a.tone.dark);
    a.Line(Path::Arc({ 128, 130 }, 52, 16, 15, 165), 4, a.tone.light);
    a.Line(Path::Arc({ 128, 150 }, 56, 18, 15, 165), 4, a.tone.light);
}

void CoffeeMaker(const Art& a)
{
    a.Line({ { 168, 84 }, { 196, 92 }, { 194, 140 }, { 166, 136 } }, 10, a.tone.glass);
    a.Fill(Poly({ { 92, 66 }, { 164, 66 }, { 156, 132 }, { 100, 132 } }), a.Lit(66, 132));
    a.Fill(Poly({ { 92, 66 }, { 72, 56 }, { 98, 80 } }), a.tone.main);
    a.Fill(Round(96, 56, 160, 68, 4), a.tone.dark);
    a.Fill(Round(120, 40, 136, 58, 5), a.tone.glass);
    a.Fill(Round(98, 132, 158, 144, 2), a.tone.dark);
    // The lower chamber has its own gradient range, so the light tone starts afresh at y 144
    // instead of carrying on from the upper one.
    a.Fill(Poly({ { 92, 144 }, { 164, 144 }, { 176, 210 }, { 80, 210 } }), a.Lit(144, 210));
    a.Line({ { 110, 70 }, { 106, 128 } }, 4, a.tone.light);
    a.Line({ { 100, 150 }, { 92, 204 } }, 4, a.tone.light);
}

void Guitar(const Art& a)
{
    // The parts are laid out upright along x = 128 and then turned by the same angle about the
    // same pivot. A part added here needs that turn too, or it will stand apart from the rest.
    Path body;
    body.Circle({ 128, 170 }, 50).Circle({ 128, 110 }, 38);
    body.Polygon({ { 96, 126 }, { 160, 126 }, { 168, 156 }, { 88, 156 } });
    Path neck = Round(120, 16, 136, 110, 3);
    Path head = Round(114, 4, 142, 30, 6);
    Path hole;
    hole.Circle({ 128, 138 }, 15);
    Path bridge = Round(110, 184, 146, 192, 3);
    const Point pivot { 128, 128 };
    const float turn = 24;
    // The body turns but its gradient does not, so the light still comes from the top of the
    // picture.
    a.Fill(body.Rotate(pivot, turn), a.Lit(60, 220));
    a.Fill(neck.Rotate(pivot, turn), a.tone.dark);
    a.Fill(head.Rotate(pivot, turn), a.tone.glass);
    a.Fill(hole.Rotate(pivot, turn), a.tone.glass);
    a.Fill(bridge.Rotate(pivot, turn), a.tone.glass);
    for (const float x : { 123.0f, 128.0f, 133.0f }) {
        Path string;
        // Stroked by hand because Line would fill at once and leave no chance to turn the string.
        string.Stroke({ { x, 20 }, { x, 188 } }, 1.2f);
        a.Fill(string.Rotate(pivot, turn), a.tone.paper, 0.8f);
    }
}

void Boots(const Art& a)
{
    Path boot;
    boot.MoveTo({ 78, 34 })
        .LineTo({ 134, 34 })
        .LineTo({ 138, 132 })
        .QuadTo({ 150, 150 }, { 196, 160 })
        .QuadTo({ 216, 166 }, { 214, 190 })
        .LineTo({ 74, 190 })
        .LineTo({ 80, 120 });
    a.Fill(boot, a.Lit(34, 190));
    a.Fill(Round(70, 186, 218, 204, 5), a.tone.glass);
    // The heel reaches y 214, 10 units below the sole, and shares its tone so that the two read as
    // one piece.
    a.Fill(Round(72, 186, 102, 214, 3), a.tone.glass);
    a.Line({ { 80, 46 }, { 132, 46 } }, 5, a.tone.dark);
    a.Line({ { 96, 160 }, { 196, 176 } }, 2, a.tone.dark, 0.5f);
}

void Belt(const Art& a)
{
    Path strap;
    strap.MoveTo({ 70, 114 }).LineTo({ 222, 114 }).QuadTo({ 236, 128 }, { 222, 142 }).LineTo({ 70, 142 });
    a.Fill(strap, a.Lit(114, 142));
    a.Line({ { 76, 118 }, { 220, 118 } }, 1.5f, a.tone.light, 0.7f);
    // Holes at x 150, 164, 178, 192 and 206; the next, at 220, would pass the limit of 215.
    for (float x = 150; x < 215; x += 14)
        a.Fill(Disc({ x, 128 }, 3.2f), a.tone.glass);
    a.Fill(Round(24, 112, 70, 144, 4), a.tone.dark);
    Path buckle;
    // Straddles x 70, where the dark end piece stops and the strap begins, and is painted after
    // both to cover the join.
    buckle.RoundRect(26, 100, 80, 156, 10).RoundRect(38, 112, 68, 144, 4, true);
    a.Fill(buckle, a.tone.metal);
    a.Line({ { 40, 128 }, { 82, 128 } }, 4, a.tone.metal);
}

using Painter = void (*)(const Art&);

const std::vector<std::pair<std::string_view, Painter>>& Silhouettes()
{
    static const std::vector<std::pair<std::string_view, Painter>> silhouettes { { "jacket", Jacket },
        { "sunglasses", Sunglasses }, { "watch", Watch }, { "trainers", Trainers }, { "bag", Bag },
        { "lamp", Lamp }, { "sofa", Sofa }, { "mug", Mug }, { "bicycle", Bicycle }, { "camera", Camera },
        { "headphones", Headphones }, { "dress", Dress }, { "shirt", Shirt }, { "hat", Hat },
        { "scarf", Scarf }, { "backpack", Backpack }, { "laptop", Laptop }, { "phone", Phone },
        { "perfume", Perfume }, { "vase", Vase }, { "coffee maker", CoffeeMaker }, { "guitar", Guitar },
        { "boots", Boots }, { "belt", Belt } };
    return silhouettes;
}

// Matches the name exactly, including case, so "Jacket" does not find "jacket". The fallback takes
// a seed modulo the table's size, which keeps the index in range, and a painter is returned for
// any input.
Painter PainterFor(std::string_view name, std::string_view title)
{
    const auto& silhouettes = Silhouettes();
    const auto found = std::find_if(
        silhouettes.begin(), silhouettes.end(), [&](const auto& s) { return s.first == name; });
    // An unknown kind still gets a product: one picked by its name, so it stays the same.
    return found != silhouettes.end()
        ? found->second
        : silhouettes[SeedOf(std::string(title) + std::string(name)) % silhouettes.size()].second;
}

// Accepts just the form #rrggbb, in either case. Empty text, a short form such as #f80 or a
// colour's name gives no value, which lets the caller choose another colour.
std::optional<Rgb> ReadHexColour(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        int value = 0;
        // The pairs start at positions 1, 3 and 5. For #FF8000 the middle pair gives 8 * 16 + 0 =
        // 128, which becomes 128 / 255, about 0.5.
        for (const char c : text.substr(1 + static_cast<std::size_t>(i) * 2, 2)) {
            const int digit = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                                   : -1;
            // One bad digit rejects the whole text, so a partly read colour never gets out.
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Rgb { channels[0], channels[1], channels[2] };
}

} // namespace

// Lists the names in table order. The vector is filled once and shared, so callers get a reference
// that stays valid between calls.
const std::vector<std::string_view>& SilhouetteNames()
{
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& [name, painter] : Silhouettes())
            out.push_back(name);
        return out;
    }();
    return names;
}

// A readable hex colour wins over the hue. The hue is used with fixed saturation and lightness, so
// products without a colour of their own differ in hue alone.
Rgb ProductColour(const PictureDesign& design)
{
    if (const auto colour = ReadHexColour(design.colour))
        return *colour;
    return FromHsl(static_cast<float>(design.hue), 0.55f, 0.48f);
}

void PaintProduct(Canvas& canvas, const PictureDesign& design)
{
    const Rgb colour = ProductColour(design);
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    // Backdrop, shadow and product are painted in this order, each over the last. The first two
    // are placed by fractions of the canvas in pixels, not in design units.
    canvas.FillAll(RadialGradient(
        { w * 0.45f, h * 0.38f }, w * 0.8f, Mix(colour, { 1, 1, 1 }, 0.88f), Mix(colour, { 1, 1, 1 }, 0.7f)));
    Path floor;
    floor.Ellipse({ w * 0.5f, h * 0.86f }, w * 0.36f, h * 0.04f);
    // For a 512-pixel square the shadow is centred near row 440, which is about 220 in design
    // units, close to where many silhouettes end.
    canvas.FillSoft(floor, Mix(colour, { 0, 0, 0 }, 0.6f), 0.3f, w * 0.03f);

    // The first three tones follow the product's colour; metal, glass and paper are fixed, so
    // those materials look alike on all products.
    const Tones tones { colour, Mix(colour, { 0, 0, 0 }, 0.38f), Mix(colour, { 1, 1, 1 }, 0.3f),
        { 0.74f, 0.75f, 0.78f }, { 0.13f, 0.14f, 0.17f }, { 0.97f, 0.96f, 0.93f } };
    // Scaling by the shorter side keeps the whole design square within the picture.
    PainterFor(design.motif, design.title)(Art { canvas, tones, std::min(w, h) / designSize });
}

// Runs the same painters without backdrop or shadow. With all tones white, the parts coloured from
// them merge into one white shape, and gradients between tones turn flat. A size of 128 gives a
// scale of 0.5.
Canvas SilhouetteMask(std::string_view name, int size)
{
    Canvas canvas(size, size);
    const Rgb white { 1, 1, 1 };
    PainterFor(name, "")(Art {
        canvas, Tones { white, white, white, white, white, white }, static_cast<float>(size) / designSize });
    return canvas;
}

} // namespace service::demo
