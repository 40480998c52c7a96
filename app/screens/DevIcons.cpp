#include "app/screens/DevIcons.h"

#include "app/screens/layout/Icons.h"

namespace quorin::layout::icons {
namespace {

constexpr float design = 24;

} // namespace

void Bell(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    // The dome, the straight sides and the flared rim, then the clapper.
    Sketch dome = sketch.Clip(5, 3, 14, 7);
    dome.Dot(5, 3, 14, 14);
    sketch.Fill(5, 9, 14, 8);
    sketch.Fill(3, 16, 18, 2.5f);
    sketch.Dot(10, 19, 4, 3.5f);
    sketch.Dot(11, 1.5f, 2, 2.5f);
}

} // namespace quorin::layout::icons
