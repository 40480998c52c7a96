/*
 * Runs one audio search at a time for its view. A start or a resync sets isSearching, gets a set
 * of events from the search engine and passes it to ListenTo. The listeners added there call
 * AbortAudioSearch when the search completes or stops, and that clears the flag so the next search
 * can begin.
 */
#include "app/search/AudioSearchController.h"

#include "app/core/QuorinManager.h"
#include "app/search/SearchEngine.h"

namespace quorin {

void AudioSearchController::StartAudioSearch()
{
    if (isSearching)
        return;
    isSearching = true;
    ListenTo(QuorinManager::Instance().search_engine->StartAudioSearch());
}

void AudioSearchController::ReSync(std::string media_guid)
{
    if (isSearching)
        return;
    isSearching = true;
    ListenTo(QuorinManager::Instance().search_engine->ReSyncAudioSearch(std::move(media_guid)));
}

void AudioSearchController::ListenTo(SearchEvents& events)
{
    // When the engine hands back the same events as last time, this also drops the previous
    // search's listeners, which would otherwise announce one completion twice.
    events.RemoveAllListeners();
    _events = &events;
    const engine::Handle<AudioSearchController> self(this);
    _stopOnCompleted = events.OnCompleted.Add([self] { self->AbortAudioSearch(); });
    _stopOnStop = events.OnStop.Add([self] { self->AbortAudioSearch(); });
    _announceCompleted = events.OnCompleted.Add([self] { self->OnCompleteAudioSearch.Invoke(); });
}

// The engine's events outlive this view.
void AudioSearchController::OnDestroy()
{
    // _events stays null until a first search, and the pointer is followed only while the manager
    // and its engine still exist.
    if (!_events || !QuorinManager::HasInstance() || !QuorinManager::Instance().search_engine.alive())
        return;
    _events->OnCompleted.Remove(_stopOnCompleted);
    _events->OnStop.Remove(_stopOnStop);
    _events->OnCompleted.Remove(_announceCompleted);
}

void AudioSearchController::AbortAudioSearch()
{
    isSearching = false;
    if (SearchEngine* searchEngine = QuorinManager::Instance().search_engine.getIfAlive())
        searchEngine->StopSearch();
}

void AudioSearchController::CleanAudioResults()
{
    if (SearchEngine* searchEngine = QuorinManager::Instance().search_engine.getIfAlive())
        searchEngine->CleanAudioResults();
}

} // namespace quorin
