/*
 * Sets the group's opacity and tap handling from one flag, remembered even when the group is gone.
 */
#include "app/ui/popups/PopUpPanel.h"

namespace quorin {

void PopUpPanel::SetVisible(bool visible)
{
    m_shown = visible;
    if (engine::CanvasGroup* group = canvasGroup.getIfAlive()) {
        group->alpha = visible ? 1.0f : 0.0f;
        group->blocksRaycasts = visible;
        group->interactable = visible;
    }
}

} // namespace quorin
