/*
 * Picks the tutorial's pages and panels by login state, then turns horizontal drags into page
 * changes. Awake must fill subContexts before Drag can move, since the page count comes from it.
 */
#include "app/ui/widgets/TutorialAccess.h"

#include "app/base/EnvironmentDataManager.h"

namespace quorin {
namespace {

void ShowAll(const std::vector<engine::Handle<engine::Node>>& nodes, bool shown)
{
    for (const auto& handle : nodes)
        if (engine::Node* panel = handle.getIfAlive())
            panel->SetActive(shown);
}

} // namespace

void TutorialAccess::Awake()
{
    const bool loggedIn = EnvironmentDataManager::isUserLoggedIn();
    subContexts = loggedIn ? subContextsHasAccount : subContextsNewAccount;
    ShowAll(hasAccountPanels, loggedIn);
    ShowAll(newAccountPanels, !loggedIn);
}

void TutorialAccess::Drag(const engine::PointerEvent& event)
{
    const int pages = static_cast<int>(subContexts.size());
    int next = _current;
    // A drag to the right goes back and one to the left goes forward, one page per call. On page 0
    // a rightward drag changes nothing.
    if (event.delta.x > 0 && _current > 0)
        next = _current - 1;
    else if (event.delta.x < 0 && _current < pages - 1)
        next = _current + 1;
    if (next == _current)
        return;
    _current = next;
    SetSubContext(_current);
}

void TutorialAccess::SetSubContext(int index)
{
    // Every living page is set, not just the old and new ones, so exactly the one at index is
    // displayed; an index outside the list hides them all.
    for (int i = 0; i < static_cast<int>(subContexts.size()); ++i) {
        CanvasGroupToggle* page = subContexts[static_cast<std::size_t>(i)].getIfAlive();
        if (!page)
            continue;
        if (i == index)
            page->Display();
        else
            page->Hide();
    }
}

} // namespace quorin
