/*
 * Connects the search screen to the shared search engine: it hands over the screen's card
 * container and controller, switches between the home and listening views, and starts or aborts
 * the audio search. The searching flag is set when a search starts here and cleared by the
 * engine's stop and completed events or by closing the view.
 */
#include "app/search/SearchAccess.h"

#include "app/core/QuorinManager.h"
#include "app/search/SearchEngine.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"

namespace quorin {

void SearchAccess::Start()
{
    SearchEngine& searchEngine = QuorinManager::Instance().search_engine.get();
    const engine::Handle<SearchAccess> self(this);
    _onStop = searchEngine.audioSearchEvents.OnStop.Add([self] { self->_searching = false; });
    _onCompleted = searchEngine.audioSearchEvents.OnCompleted.Add([self] { self->_searching = false; });
    // Both handles go in before Initialize, which passes the container to the audio search it
    // builds; set later, that search would hold the previous container.
    searchEngine.audio_results_container = audioResultsContainer;
    searchEngine.audioSearchController = audioSearchController;
    searchEngine.Initialize();
}

// The engine's events outlive the screen.
void SearchAccess::OnDestroy()
{
    if (!QuorinManager::HasInstance())
        return;
    if (SearchEngine* searchEngine = QuorinManager::Instance().search_engine.getIfAlive()) {
        searchEngine->audioSearchEvents.OnStop.Remove(_onStop);
        searchEngine->audioSearchEvents.OnCompleted.Remove(_onCompleted);
    }
}

void SearchAccess::StartAudioSearch()
{
    GoogleAnalyticsAccess::trackEvent(GoogleAnalyticsEvent::actionType::ACTION_RJ_CREATED);
    if (_searching)
        return;
    _searching = true;
    ShowSubContext(audioSearchResults);
    QuorinManager& manager = QuorinManager::Instance();
    manager.search_engine->StartAudioSearch();
    if (BottomBarController* bar = manager.bottom_bar.getIfAlive())
        bar->Hide();
}

void SearchAccess::CloseSubContext()
{
    ShowSubContext(searchHomeSubcontext);
    if (AudioSearchController* controller = audioSearchController.getIfAlive())
        controller->AbortAudioSearch();
    _searching = false;
}

// The home view brings the bottom bar back.
void SearchAccess::ShowSubContext(const engine::Handle<engine::Node>& shown)
{
    // Views are matched by address, so the argument must be one of the two members itself; a copy
    // of a handle would match neither and hide both.
    for (const auto* view : { &searchHomeSubcontext, &audioSearchResults })
        if (engine::Node* node = view->getIfAlive())
            node->SetActive(view == &shown);
    if (&shown == &searchHomeSubcontext)
        if (BottomBarController* bar = QuorinManager::Instance().bottom_bar.getIfAlive())
            bar->Display();
}

} // namespace quorin
