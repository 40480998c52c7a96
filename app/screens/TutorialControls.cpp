/*
 * Keeps the tutorial's footer in step with the pager, which holds the current page. Next changes
 * that page directly and redraws at once, while a swipe is handed to the pager and shows up when
 * LateUpdate finds a page other than m_shownPage. Each handle is checked before use, so a missing
 * pager, dot, label or button is skipped.
 */
#include "app/screens/TutorialControls.h"

#include "app/screens/Theme.h"

#include "engine/Node.h"
#include "engine/input/EventDispatch.h"

namespace quorin {

bool TutorialControls::OnLastPage(const TutorialAccess& access) const
{
    // The size is cast before the subtraction, so an empty list gives -1 and page 0 counts as
    // last, instead of the unsigned size wrapping round.
    return access._current >= static_cast<int>(access.subContexts.size()) - 1;
}

void TutorialControls::Next()
{
    TutorialAccess* access = pager.getIfAlive();
    if (!access)
        return;
    if (!OnLastPage(*access)) {
        access->_current += 1;
        access->SetSubContext(access->_current);
        Refresh();
    } else if (engine::Node* button = enter.getIfAlive()) {
        engine::EventDispatch::Execute<engine::PointerClickHandler>(
            *button, [](engine::PointerClickHandler& handler) { handler.OnPointerClick({}); });
    }
}

void TutorialControls::LateUpdate()
{
    const TutorialAccess* access = pager.getIfAlive();
    if (access && access->_current != m_shownPage)
        Refresh();
}

void TutorialControls::Refresh()
{
    const TutorialAccess* access = pager.getIfAlive();
    if (!access)
        return;
    m_shownPage = access->_current;
    const int pages = static_cast<int>(access->subContexts.size());
    for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
        engine::Image* dot = dots[static_cast<std::size_t>(i)].getIfAlive();
        if (!dot)
            continue;
        dot->node().SetActive(i < pages);
        dot->color = i == m_shownPage ? theme::accent : theme::textDisabled;
    }
    if (TextComponent* label = nextLabel.getIfAlive()) {
        const int wanted = OnLastPage(*access) ? enterText : nextText;
        if (label->TextID != wanted) {
            label->TextID = wanted;
            label->Reload();
        }
    }
}

void TutorialSwipe::OnEndDrag(const engine::PointerEvent& event)
{
    TutorialAccess* access = pager.getIfAlive();
    if (!access)
        return;
    engine::PointerEvent swipe = event;
    // The pager gets the drag's full displacement: pressed at x 300 and released at 120, delta.x
    // is -180.
    swipe.delta = event.position - event.pressPosition;
    access->Drag(swipe);
}

} // namespace quorin
