/*
 * Switches a subtree's visibility and its input together, so that a hidden group neither takes
 * touches nor blocks them.
 */
#include "app/ui/widgets/CanvasGroupToggle.h"

#include "engine/Node.h"

namespace quorin {

engine::CanvasGroup* CanvasGroupToggle::Group()
{
    // The component is looked up only while the handle is dead, and again if the group found
    // earlier is gone.
    if (!canvasGroup.alive())
        canvasGroup = node().GetComponent<engine::CanvasGroup>();
    return canvasGroup.getIfAlive();
}

void CanvasGroupToggle::Display()
{
    if (engine::CanvasGroup* group = Group()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
        group->interactable = true;
    }
}

void CanvasGroupToggle::Hide()
{
    if (engine::CanvasGroup* group = Group()) {
        group->alpha = 0;
        group->blocksRaycasts = false;
        group->interactable = false;
    }
}

} // namespace quorin
