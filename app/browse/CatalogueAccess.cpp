/*
 * Switches the catalogue header between its two heights and toggles the parts reserved for the
 * large one.
 */
#include "app/browse/CatalogueAccess.h"

#include "engine/ui/LayoutElement.h"

namespace quorin {

void CatalogueAccess::SetAnimBoolToLarge(bool value)
{
    // The state starts as large, so a first call with true changes nothing.
    if (value == m_large)
        return;
    m_large = value;
    if (engine::Node* shown = header.getIfAlive()) {
        const float height = value ? largeHeight : smallHeight;
        if (auto* size = shown->GetComponent<engine::LayoutElement>())
            size->preferredHeight = height;
        shown->rect().size.y = height;
    }
    for (const engine::Handle<engine::Node>& part : largeOnly)
        if (engine::Node* node = part.getIfAlive())
            node->SetActive(value);
}

} // namespace quorin
