/*
 * Switches on the child node named after the requested picture and switches off its siblings.
 */
#include "app/ui/popups/ErrorPictureSlot.h"

#include "engine/Node.h"

namespace quorin {

void ErrorPictureSlot::Show(ErrorPicture picture)
{
    m_shown = picture;
    for (engine::Node* child : node().children())
        child->SetActive(child->name() == ErrorPictureName(picture));
}

} // namespace quorin
