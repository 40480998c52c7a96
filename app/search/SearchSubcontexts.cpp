/*
 * Activates one sub-view of the search screen and deactivates the others in its list.
 */
#include "app/search/SearchSubcontexts.h"

#include "app/search/SearchHost.h"

namespace quorin {

void SearchSubcontexts::ChangeSubContext(const engine::Node& newSubcontext)
{
    for (const engine::Handle<engine::Node>& view : subcontexts)
        if (engine::Node* node = view.getIfAlive())
            node->SetActive(node == &newSubcontext);
    // Any other view leaves the bar as it is.
    if (homeSubcontext.getIfAlive() != &newSubcontext)
        return;
    SearchHost::Current().SetBottomBarShown(true);
}

} // namespace quorin
