#include "app/search/SearchSubcontexts.h"

#include "app/core/QuorinManager.h"
#include "app/ui/widgets/BottomBarController.h"

namespace quorin {

void SearchSubcontexts::ChangeSubContext(const engine::Node& newSubcontext)
{
    for (const engine::Handle<engine::Node>& view : subcontexts)
        if (engine::Node* node = view.getIfAlive())
            node->SetActive(node == &newSubcontext);
    if (homeSubcontext.getIfAlive() != &newSubcontext)
        return;
    if (BottomBarController* bar = QuorinManager::Instance().bottom_bar.getIfAlive())
        bar->Display();
}

} // namespace quorin
