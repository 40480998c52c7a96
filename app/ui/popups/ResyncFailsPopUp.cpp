/*
 * Shows the pop-up of a failed search and carries out the user's choice. Show stores which kind of
 * search failed, and Hide and Retry follow it: a specific search is driven by pressing the scene's
 * own buttons, a general one through the SearchAccess found by SearchScreen. SetVisible does the
 * switching and sliding for both kinds.
 */
#include "app/ui/popups/ResyncFailsPopUp.h"

#include "app/base/Navigation.h"
#include "app/search/SearchAccess.h"
#include "app/search/SearchEngine.h"
#include "app/ui/popups/PopUpsHost.h"

#include "engine/Scenes.h"
#include "engine/WaitSeconds.h"
#include "engine/ui/Button.h"

#include <string>

namespace quorin {

void ResyncFailsPopUp::Show(bool isSpecific)
{
    isSpecificSearch = isSpecific;
    SetVisible(true);
}

void ResyncFailsPopUp::Hide()
{
    SetVisible(false);
    if (isSpecificSearch) {
        Press(abortResyncButton);
        return;
    }
    if (SearchAccess* screen = SearchScreen())
        screen->CloseSubContext();
}

void ResyncFailsPopUp::Retry()
{
    // Hide comes first because it ends the failed search: abort before resync, or CloseSubContext
    // before a new StartAudioSearch.
    Hide();
    if (isSpecificSearch) {
        Press(resyncButton);
        return;
    }
    if (SearchAccess* screen = SearchScreen())
        screen->StartAudioSearch();
}

void ResyncFailsPopUp::OpenSearch()
{
    Hide();
    Navigation::Current().ChangeContext("Search");
}

void ResyncFailsPopUp::StartGeneralSearch()
{
    // SetVisible rather than Hide, so neither the abort button nor CloseSubContext is triggered on
    // this path.
    SetVisible(false);
    Navigation::Current().ChangeContext("Search");
    StartRoutine(ListenOnceTheScreenIsOpen());
}

engine::Routine ResyncFailsPopUp::ListenOnceTheScreenIsOpen()
{
    co_await engine::WaitSeconds { searchDelaySeconds };
    if (SearchAccess* screen = SearchScreen())
        screen->StartAudioSearch();
}

// The group's three switches go together; the pop-up slides while they
// are on, so it takes taps only where it is seen.
void ResyncFailsPopUp::SetVisible(bool visible)
{
    m_shown = visible;
    if (engine::CanvasGroup* group = canvasGroup.getIfAlive()) {
        group->alpha = visible ? 1.0f : 0.0f;
        group->blocksRaycasts = visible;
        group->interactable = visible;
    }
    // Stops a slide still running, which would otherwise move the node against the new one.
    m_slide.Kill();
    m_slide = engine::Tween::Move(
        node(), visible ? shownPosition : hiddenPosition, slideSeconds, engine::Ease::OutQuad);
}

void ResyncFailsPopUp::Press(std::string_view buttonName)
{
    engine::Node* node = engine::Scenes::FindByName(buttonName);
    if (engine::Button* button = node ? node->GetComponent<engine::Button>() : nullptr)
        button->Press();
}

SearchAccess* ResyncFailsPopUp::SearchScreen()
{
    // Each step may be missing, the engine for instance before the first scene makes it; the
    // result is then null and callers skip their action.
    PopUpsHost* host = PopUpsHost::TryCurrent();
    SearchEngine* engine = host ? host->searchEngine() : nullptr;
    AudioSearchController* controller = engine ? engine->audioSearchController.getIfAlive() : nullptr;
    return controller ? controller->node().GetComponent<SearchAccess>() : nullptr;
}

} // namespace quorin
