#include "app/screens/TutorialPictures.h"

#include "app/screens/Theme.h"
#include "app/screens/layout/Icons.h"

#include <numbers>

namespace quorin::tutorial {
namespace {

using layout::Sketch;

constexpr float design = 200;

// A heart `width` wide from its top-left corner: a square on its corner
// with a circle on each of its upper sides.
void Heart(const Sketch& sketch, float x, float y, float width)
{
    Sketch heart = sketch;
    const float side = width / (1 + std::numbers::sqrt2_v<float> / 2);
    const float half = side * std::numbers::sqrt2_v<float> / 4; // centre to an upper side's middle
    const float cx = x + width / 2;
    const float cy = y + half + side / 2;
    heart.Fill(cx - side / 2, cy - side / 2, side, side, 45);
    heart.Dot(cx - half - side / 2, cy - half - side / 2, side, side);
    heart.Dot(cx + half - side / 2, cy - half - side / 2, side, side);
}

// A product card of the timeline: a picture and two lines of text; the
// current one framed, with its favourite heart.
void Card(const Sketch& sketch, float y, bool current, engine::Color colour)
{
    sketch.In(theme::raisedSurface).Fill(20, y, 160, 44);
    if (current)
        sketch.In(colour).Frame(20, y, 160, 44, 3);
    sketch.In(theme::divider).Fill(28, y + 8, 28, 28);
    sketch.In(current ? theme::textPrimary : theme::textDisabled).Fill(66, y + 11, 64, 6);
    sketch.In(theme::textDisabled).Fill(66, y + 25, 40, 6);
    if (current)
        Heart(sketch, 146, y + 12, 22);
}

} // namespace

void ListensToTheScreen(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    // The television, on its stand, playing.
    Sketch screen = sketch.In(theme::textSecondary);
    screen.Frame(4, 80, 120, 84, 5);
    screen.Fill(54, 164, 20, 10);
    screen.Fill(36, 174, 56, 5);
    sketch.In(theme::raisedSurface).Fill(9, 85, 110, 74);
    sketch.Glyph(44, 98, 40, 40, "\u25B6");
    // The sound on its way to the phone: the right halves of three rings.
    Sketch waves = sketch.Clip(126, 76, 22, 100);
    waves.Ring(104, 106, 28, 28, 4);
    waves.In(colour.WithAlpha(0.6f)).Ring(92, 94, 52, 52, 4);
    waves.In(colour.WithAlpha(0.35f)).Ring(80, 82, 76, 76, 4);
    // The phone, listening.
    sketch.In(theme::textPrimary).Frame(152, 78, 44, 88, 4);
    sketch.In(theme::raisedSurface).Fill(156, 82, 36, 80);
    sketch.Dot(164, 112, 20, 20);
}

void TapToListen(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    sketch.In(colour.WithAlpha(0.2f)).Ring(8, 8, 184, 184, 3);
    sketch.In(colour.WithAlpha(0.45f)).Ring(28, 28, 144, 144, 4);
    sketch.Dot(50, 50, 100, 100);
    // The sound it hears, as the bars of a level meter.
    Sketch bars = sketch.In(theme::background);
    bars.Fill(72, 88, 10, 24);
    bars.Fill(88, 76, 10, 48);
    bars.Fill(104, 68, 10, 64);
    bars.Fill(120, 84, 10, 32);
}

void KeepWhatYouLike(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    Card(sketch, 40, false, colour);
    Card(sketch, 94, true, colour);
    Card(sketch, 148, false, colour);
}

void WelcomeBack(engine::Node& box, float size, engine::Color colour)
{
    Sketch sketch(box, size, design, colour);
    // The profile, with what it keeps.
    Sketch person = sketch.In(theme::textSecondary);
    person.Ring(62, 24, 56, 56, 6);
    Sketch shoulders = person.Clip(28, 92, 124, 60);
    shoulders.Ring(28, 92, 124, 120, 6);
    sketch.In(theme::background).Dot(112, 104, 76, 76);
    Heart(sketch, 124, 118, 52);
}

} // namespace quorin::tutorial
