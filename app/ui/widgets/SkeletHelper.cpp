/*
 * Paints the image from the current delta, then advances delta by the frame time, so the first
 * frame shows the start colour.
 */
#include "app/ui/widgets/SkeletHelper.h"

#include "engine/Node.h"
#include "engine/Time.h"

namespace quorin {

void SkeletHelper::Start()
{
    delta = 0;
    direction = 1;
    image = node().GetComponent<engine::Image>();
}

void SkeletHelper::Update()
{
    if (engine::Image* target = image.getIfAlive())
        target->color = engine::Color::Lerp(first, second, duration != 0 ? delta / duration : 1.0f);
    const auto frame = static_cast<float>(engine::Time::Current().deltaTime());
    // A frame that finds delta at or past its bound only turns the direction; delta moves again
    // next frame.
    if (direction == 1) {
        if (delta >= 1)
            direction = -1;
        else
            delta += frame;
    } else if (direction == -1) {
        if (delta <= 0)
            direction = 1;
        else
            delta -= frame;
    }
}

} // namespace quorin
