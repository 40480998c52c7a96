/*
 * Works out interactability afresh on each call, so no cached state goes stale.
 */
#include "engine/ui/Selectable.h"

#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const
{
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(node());
}

} // namespace engine
