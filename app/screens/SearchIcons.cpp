#include "app/screens/SearchIcons.h"

#include "app/screens/layout/Icons.h"

namespace quorin::layout::icons {
namespace {

constexpr float design = 24;
constexpr float stroke = 2;

// The capsule, the cradle under it and the stand, left of `x` by `shift`.
void DrawMicrophone(Sketch& sketch, float shift)
{
    sketch.Dot(9 - shift, 2, 6, 6);
    sketch.Fill(9 - shift, 5, 6, 7);
    sketch.Dot(9 - shift, 9, 6, 6);
    Sketch cradle = sketch.Clip(4 - shift, 11, 16, 9);
    cradle.Ring(5 - shift, 4, 14, 14, stroke);
    sketch.Line(12 - shift, 18, 12 - shift, 21.5f, stroke);
    sketch.Line(8 - shift, 21.5f, 16 - shift, 21.5f, stroke);
}

} // namespace

void Microphone(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    DrawMicrophone(sketch, 0);
}

void NothingFound(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.Ring(2, 2, 14, 14, stroke);
    sketch.Line(14, 14, 21, 21, 2.5f);
    sketch.Line(6, 9, 12, 9, stroke);
}

void NotRecognised(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    DrawMicrophone(sketch, 3);
    // The question mark: an open hook over a dot.
    Sketch hook = sketch.Clip(16, 2, 8, 5);
    hook.Ring(17, 2, 6, 6, 1.8f);
    sketch.Line(22.2f, 5.5f, 20, 9, 1.8f);
    sketch.Line(20, 9, 20, 11, 1.8f);
    sketch.Dot(19, 13, 2, 2);
}

} // namespace quorin::layout::icons
