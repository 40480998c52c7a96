/*
 * Hides the optional mask, switches the animation off and sets the circles' scale to 1; with no
 * living animation it touches none of them.
 */
#include "app/ui/widgets/AnimatorEvent.h"

namespace quorin {

void AnimatorEvent::DisableAnimator()
{
    engine::Component* animation = anim.getIfAlive();
    if (!animation)
        return;
    if (engine::Node* shade = mask.getIfAlive())
        shade->SetActive(false);
    animation->SetEnabled(false);
    for (const engine::Handle<engine::Node>& circle : animatedCircles)
        if (engine::Node* node = circle.getIfAlive())
            node->rect().scale = { 1, 1 };
}

} // namespace quorin
