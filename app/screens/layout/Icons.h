#pragma once

#include "engine/Node.h"
#include "engine/ui/Color.h"

#include <functional>

namespace quorin::layout {

// An icon of the app itself, drawn by code into `box` (a square of `size`
// canvas units) from filled and outlined shapes in `colour`, so the app
// ships no binary art. Every part is a graphic that Tint can recolour.
using IconDrawing = std::function<void(engine::Node& box, float size, engine::Color colour)>;

// Draws into a square box in design units (a `design`-unit square mapped
// onto the box, x right and y down from the top-left corner, as icon grids
// are drawn), so a drawing scales with the size it is given.
class Sketch {
public:
    Sketch(engine::Node& box, float size, float design, engine::Color colour)
        : m_box(box)
        , m_scale(size / design)
        , m_colour(colour)
        , m_width(design)
        , m_height(design)
    {
    }

    // A filled rectangle or ellipse, turned `degrees` counter-clockwise
    // about its centre.
    engine::Node& Fill(float x, float y, float w, float h, float degrees = 0);
    engine::Node& Dot(float x, float y, float w, float h);
    // The outline of an ellipse, `thickness` design units wide.
    engine::Node& Ring(float x, float y, float w, float h, float thickness);
    engine::Node& Frame(float x, float y, float w, float h, float thickness);
    // A bar from one point to another, `thickness` wide.
    engine::Node& Line(float x1, float y1, float x2, float y2, float thickness);
    // A DejaVu glyph (a symbol or a letter) centred in the box, as high as it.
    engine::Node& Glyph(float x, float y, float w, float h, const char* utf8, bool bold = false);
    // A part of the drawing that clips what is drawn into it to its box;
    // the returned sketch keeps these design units.
    Sketch Clip(float x, float y, float w, float h);
    // The same drawing in another colour.
    Sketch In(engine::Color colour) const;

private:
    engine::Node& Part(const char* name, float x, float y, float w, float h);

    engine::Node& m_box;
    // Canvas units per design unit.
    float m_scale;
    engine::Color m_colour;
    // The box's place in the design (a clip's box is a part of it).
    float m_originX { 0 };
    float m_originY { 0 };
    float m_width;
    float m_height;
};

namespace icons {

// The tabs.
void Discover(engine::Node& box, float size, engine::Color colour);
void Search(engine::Node& box, float size, engine::Color colour);
void Profile(engine::Node& box, float size, engine::Color colour);
// Arrows and close, for buttons.
void Next(engine::Node& box, float size, engine::Color colour);
void Back(engine::Node& box, float size, engine::Color colour);
void Close(engine::Node& box, float size, engine::Color colour);
// The favourite heart, filled and as an outline.
void Heart(engine::Node& box, float size, engine::Color colour);
void HeartOutline(engine::Node& box, float size, engine::Color colour);

} // namespace icons
} // namespace quorin::layout
