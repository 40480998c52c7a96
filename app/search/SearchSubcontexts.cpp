#include "app/search/SearchSubcontexts.h"

#include "app/core/BottomBarController.h"
#include "app/core/QuorinManager.h"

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
