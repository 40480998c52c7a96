/*
 * Connects the audio-search view to the search engine. StartAudioSearch and ReSync return at once
 * while isSearching is set; otherwise they restart the messages and pass the events the engine
 * returns to ListenTo. Completion and stop both lead to AbortAudioSearch, which clears the flag so
 * that a new search can start.
 */
#include "app/search/AudioSearchController.h"

#include "app/search/SearchEngine.h"
#include "app/search/SearchHost.h"

namespace quorin {
namespace {

// Raises DestroyedObject, as a dead handle does, while no engine lives.
SearchEngine& RunningEngine()
{
    return engine::Handle<SearchEngine>(LiveSearchEngine()).get();
}

} // namespace

void AudioSearchController::StartAudioSearch()
{
    if (isSearching)
        return;
    isSearching = true;
    if (SearchingMessages* messages = searchingMessages.getIfAlive())
        messages->Restart();
    ListenTo(RunningEngine().StartAudioSearch());
}

void AudioSearchController::ReSync(std::string media_guid)
{
    if (isSearching)
        return;
    isSearching = true;
    if (SearchingMessages* messages = searchingMessages.getIfAlive())
        messages->Restart();
    ListenTo(RunningEngine().ReSyncAudioSearch(std::move(media_guid)));
}

void AudioSearchController::ListenTo(SearchEvents& events)
{
    // Without this, listeners from an earlier search would stay and react a second time.
    events.RemoveAllListeners();
    _events = &events;
    const engine::Handle<AudioSearchController> self(this);
    _onUpdate = events.OnUpdate.Add([self](float elapsed) { self->UpdateAudioSearch(elapsed); });
    _stopOnCompleted = events.OnCompleted.Add([self] { self->AbortAudioSearch(); });
    _stopOnStop = events.OnStop.Add([self] { self->AbortAudioSearch(); });
    _announceCompleted = events.OnCompleted.Add([self] { self->OnCompleteAudioSearch.Invoke(); });
}

// The engine and its events outlive this view.
void AudioSearchController::OnDestroy()
{
    // With no live engine, _events must not be touched, as it points at the engine's events.
    SearchEngine* searchEngine = LiveSearchEngine();
    if (!searchEngine)
        return;
    // Clears the engine's handle only if it still names this controller, so another one registered
    // since is kept.
    if (searchEngine->audioSearchController == engine::Handle<AudioSearchController>(this))
        searchEngine->audioSearchController.reset();
    if (!_events)
        return;
    _events->OnUpdate.Remove(_onUpdate);
    _events->OnCompleted.Remove(_stopOnCompleted);
    _events->OnStop.Remove(_stopOnStop);
    _events->OnCompleted.Remove(_announceCompleted);
}

// Runs on normal completion too, so OnAbortAudioSearch does not by itself mean that the search
// failed.
void AudioSearchController::AbortAudioSearch()
{
    isSearching = false;
    if (SearchEngine* searchEngine = LiveSearchEngine())
        searchEngine->StopSearch();
    OnAbortAudioSearch.Invoke();
}

void AudioSearchController::UpdateAudioSearch(float elapsedTime)
{
    if (SearchingMessages* messages = searchingMessages.getIfAlive())
        messages->UpdateMessages(elapsedTime);
}

void AudioSearchController::CleanAudioResults()
{
    if (SearchEngine* searchEngine = LiveSearchEngine())
        searchEngine->CleanAudioResults();
}

} // namespace quorin
