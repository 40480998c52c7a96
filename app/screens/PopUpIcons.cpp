/*
 * Draws the pop-ups' nine pictures from simple strokes, frames, rings and dots. Each function
 * opens a Sketch on the box it is given and works in the units of one shared grid, so the same
 * coordinates serve every size. They share one signature, which lets the pop-ups pass them to Icon
 * as drawings.
 */
#include "app/screens/PopUpIcons.h"

#include "app/screens/layout/Icons.h"

namespace quorin::layout::icons {
namespace {

// Side of the grid, in units: in an icon of size 48 one unit is 2, and a stroke comes out 4 wide.
constexpr float design = 24;
constexpr float stroke = 2;

} // namespace

void NoTitleFound(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.Frame(2, 3, 20, 14, stroke);
    // The stand starts at 17, where the frame ends (3 + 14), and meets the top edge of the base at
    // 20.
    sketch.Line(12, 17, 12, 20, stroke);
    sketch.Line(7, 21, 17, 21, stroke);
    sketch.Glyph(8, 5, 8, 10, "?", true);
}

void SlowNetwork(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    // Two arcs over a dot, all centred low in the box.
    Sketch fan = sketch.Clip(0, 0, 24, 16.5f);
    // Both rings are centred on (12, 19), and the clip at 16.5 keeps only their upper arcs. The
    // dot is drawn on the unclipped sketch, since it starts at 16.75.
    fan.Ring(1, 8, 22, 22, stroke);
    fan.Ring(5.5f, 12.5f, 13, 13, stroke);
    sketch.Dot(10.25f, 16.75f, 3.5f, 3.5f);
    sketch.Line(3, 3, 21, 21, stroke);
}

void NoCorrectFormat(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.Frame(4, 2, 16, 20, stroke);
    sketch.Line(12, 6.5f, 12, 13.5f, 2.5f);
    // Centred on 12 like the stroke above it: 10.6 plus half of 2.8.
    sketch.Dot(10.6f, 16, 2.8f, 2.8f);
}

void ServerIssues(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.Frame(2, 2, 20, 8, stroke);
    sketch.Dot(5, 5, 2, 2);
    sketch.Line(10, 6, 18, 6, stroke);
    // Narrower than the upper frame: it ends at 15, which leaves room for the cross from 16.5 to
    // 22.
    sketch.Frame(2, 13, 13, 8, stroke);
    sketch.Dot(5, 16, 2, 2);
    sketch.Line(16.5f, 14.5f, 22, 20, stroke);
    sketch.Line(22, 14.5f, 16.5f, 20, stroke);
}

void Welcome(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.Ring(4.5f, 2, 9, 9, stroke);
    // A clipped sketch keeps the whole grid's coordinates. The ring would run down to 30.5,
    // outside the grid, and is cut at 22.
    Sketch shoulders = sketch.Clip(0, 13.5f, 18, 8.5f);
    shoulders.Ring(0, 13.5f, 18, 17, stroke);
    sketch.Line(15, 15, 18, 18, stroke);
    sketch.Line(17.3f, 18, 23, 11, stroke);
}

void Padlock(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    // Only the top of the ring is kept, down to 10. The two lines at 8 and 16 follow the middle of
    // its sides and carry them down to the body at 11.
    Sketch shackle = sketch.Clip(6, 2, 12, 8);
    shackle.Ring(7, 2, 10, 14, stroke);
    sketch.Line(8, 8, 8, 11, stroke);
    sketch.Line(16, 8, 16, 11, stroke);
    sketch.Frame(4, 11, 16, 11, stroke);
    sketch.Dot(10.5f, 14.5f, 3, 3);
}

void Hourglass(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.Line(5, 2.5f, 19, 2.5f, stroke);
    sketch.Line(5, 21.5f, 19, 21.5f, stroke);
    sketch.Line(7, 3, 17, 21, stroke);
    sketch.Line(17, 3, 7, 21, stroke);
    // The sand ends at 20.5, exactly where the lower bar's stroke begins.
    sketch.Fill(10, 17.5f, 4, 3);
}

void Download(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.Line(12, 2, 12, 15, stroke);
    // Both halves of the arrowhead run half a unit past the centre at 12, so that they overlap at
    // the tip.
    sketch.Line(6.5f, 9.5f, 12.5f, 15.5f, stroke);
    sketch.Line(17.5f, 9.5f, 11.5f, 15.5f, stroke);
    sketch.Line(3, 15, 3, 21, stroke);
    sketch.Line(3, 21, 21, 21, stroke);
    sketch.Line(21, 21, 21, 15, stroke);
}

void Bin(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.Line(3, 6, 21, 6, stroke);
    // The handle ends at 6, on the line of the lid, where the body also starts.
    sketch.Frame(9, 2, 6, 4, stroke);
    sketch.Frame(5, 6, 14, 16, stroke);
    sketch.Line(10, 10, 10, 18, stroke);
    sketch.Line(14, 10, 14, 18, stroke);
}

} // namespace quorin::layout::icons
