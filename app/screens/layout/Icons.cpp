/*
 * Turns drawings given in design units into child nodes of a box. Every shape starts in Part,
 * which places it by anchors, so shapes keep their share of the box if it is resized; outline
 * widths and font sizes are computed once from the scale and don't follow. Fill and Frame add the
 * image, and Dot, Line and Ring adjust what those two return. The icon functions each lay a Sketch
 * over the box and add their shapes in call order.
 */
#include "app/screens/layout/Icons.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <numbers>

namespace quorin::layout {

// Places a shape by fractions of the box. Design y runs down and anchors run up, so the lower
// edge, y + h, gives the minimum. In a 24-unit design, a tile at (3, 3) of size 8 by 8 gets
// anchors from (0.125, 0.542) to (0.458, 0.875).
engine::Node& Sketch::Part(const char* name, float x, float y, float w, float h)
{
    engine::Node& part = m_box.AddChild(name);
    engine::RectTransform& rect = part.rect();
    rect.anchorMin = { (x - m_originX) / m_width, 1 - (y + h - m_originY) / m_height };
    rect.anchorMax = { (x + w - m_originX) / m_width, 1 - (y - m_originY) / m_height };
    // With no offset and no extra size, the anchors alone decide the rectangle.
    rect.position = {};
    rect.size = {};
    return part;
}

engine::Node& Sketch::Fill(float x, float y, float w, float h, float degrees)
{
    engine::Node& part = Part("fill", x, y, w, h);
    part.rect().rotation = degrees;
    auto& image = part.AddComponent<engine::Image>();
    image.color = m_colour;
    // Keeps the drawing out of pointer hits, so an icon doesn't take the press meant for the
    // control it decorates.
    image.raycastTarget = false;
    return part;
}

engine::Node& Sketch::Dot(float x, float y, float w, float h)
{
    engine::Node& part = Fill(x, y, w, h);
    part.SetName("dot");
    part.GetComponent<engine::Image>()->shape = engine::Image::Shape::Ellipse;
    return part;
}

engine::Node& Sketch::Ring(float x, float y, float w, float h, float thickness)
{
    engine::Node& part = Frame(x, y, w, h, thickness);
    part.SetName("ring");
    part.GetComponent<engine::Image>()->shape = engine::Image::Shape::Ellipse;
    return part;
}

engine::Node& Sketch::Frame(float x, float y, float w, float h, float thickness)
{
    engine::Node& part = Part("frame", x, y, w, h);
    auto& image = part.AddComponent<engine::Image>();
    // The inside is transparent and the outline carries the colour. Its width is in canvas units:
    // at size 48 in a 24-unit design, a thickness of 2 becomes 4.
    image.color = { 0, 0, 0, 0 };
    image.outlineWidth = thickness * m_scale;
    image.outlineColor = m_colour;
    image.raycastTarget = false;
    return part;
}

engine::Node& Sketch::Line(float x1, float y1, float x2, float y2, float thickness)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float length = std::hypot(dx, dy);
    const float cx = (x1 + x2) / 2;
    const float cy = (y1 + y2) / 2;
    // A horizontal bar turned onto the line; design y runs down, the
    // canvas's up, so the angle changes sign.
    const float degrees = -std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>;
    // Fill turns a shape about its centre, so the bar is laid out flat around the midpoint first.
    // From (15, 15) to (21, 21) it is about 8.49 long, centred on (18, 18) and turned -45 degrees,
    // which is clockwise.
    engine::Node& part = Fill(cx - length / 2, cy - thickness / 2, length, thickness, degrees);
    part.SetName("line");
    return part;
}

engine::Node& Sketch::Glyph(float x, float y, float w, float h, const char* utf8, bool bold)
{
    engine::Node& part = Part("glyph", x, y, w, h);
    auto& label = part.AddComponent<engine::Text>();
    label.text = utf8;
    // Rounded to a whole number, so a glyph grows in steps: height 18 at size 20 in a 24-unit
    // design gives 15.
    label.fontSize = static_cast<int>(std::lround(h * m_scale));
    label.bold = bold;
    label.color = m_colour;
    label.alignment = engine::TextAlignment::MiddleCenter;
    label.wrap = false;
    label.richText = false;
    label.raycastTarget = false;
    return part;
}

Sketch Sketch::Clip(float x, float y, float w, float h)
{
    engine::Node& part = Part("clip", x, y, w, h);
    part.AddComponent<engine::RectMask>();
    Sketch inside(part, m_scale * m_width, m_width, m_colour);
    // The scale carries over, so strokes inside the clip are as thick as those outside. The origin
    // and extents become the clip's own, and Part measures its fractions against them.
    inside.m_scale = m_scale;
    inside.m_originX = x;
    inside.m_originY = y;
    inside.m_width = w;
    inside.m_height = h;
    return inside;
}

// The copy draws into the same box, and this sketch keeps its own colour.
Sketch Sketch::In(engine::Color colour) const
{
    Sketch other = *this;
    other.m_colour = colour;
    return other;
}

namespace icons {

// On a 24-unit grid with 2-unit strokes, like the usual icon sets.
constexpr float design = 24;
constexpr float stroke = 2;

void Discover(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    // Four tiles, one of them round: a place with things to look through.
    // Straight shapes stay crisp at the tab's small size.
    sketch.Frame(3, 3, 8, 8, stroke);
    // Tiles span 3 to 11 and 13 to 21 both ways, which leaves a gap of 2 between them and a margin
    // of 3 around.
    sketch.Frame(13, 3, 8, 8, stroke);
    sketch.Frame(3, 13, 8, 8, stroke);
    sketch.Ring(13, 13, 8, 8, stroke);
}

void Search(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.Ring(3, 3, 14, 14, stroke);
    // The ring's centre is (10, 10) and its radius 7, so its rim crosses the diagonal near 14.95,
    // where the handle starts.
    sketch.Line(15, 15, 21, 21, 2.5f);
}

void Profile(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.Ring(7.5f, 2, 9, 9, stroke);
    // The shoulders: the upper half of a ring.
    Sketch shoulders = sketch.Clip(3, 13.5f, 18, 8.5f);
    // The ring is 17 high in a clip of 8.5, so its lower anchor comes out at -1 and the mask cuts
    // off the bottom half.
    shoulders.Ring(3, 13.5f, 18, 17, stroke);
}

void Next(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.Line(4, 12, 19, 12, stroke);
    // Both head strokes run slightly past the shaft's height, so they cross at (19, 12), exactly
    // where the shaft ends.
    sketch.Line(13, 6, 19.5f, 12.5f, stroke);
    sketch.Line(13, 18, 19.5f, 11.5f, stroke);
}

void Back(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.Line(5, 12, 20, 12, stroke);
    // Mirrors Next: the head strokes cross at (5, 12), where the shaft begins.
    sketch.Line(11, 6, 4.5f, 12.5f, stroke);
    sketch.Line(11, 18, 4.5f, 11.5f, stroke);
}

void Close(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.Line(5, 5, 19, 19, stroke);
    sketch.Line(19, 5, 5, 19, stroke);
}

void Heart(engine::Node& box, float size, engine::Color colour)
{
    Sketch(box, size, design, colour).Glyph(2, 3, 20, 18, "\u2665");
}

// Uses the same box as Heart, hence the same font size, so changing one for the other keeps the
// place and scale.
void HeartOutline(engine::Node& box, float size, engine::Color colour)
{
    Sketch(box, size, design, colour).Glyph(2, 3, 20, 18, "\u2661");
}

} // namespace icons
} // namespace quorin::layout
