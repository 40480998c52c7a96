/*
 * Connects the search screen's views to the shared SearchEngine. Start subscribes to the engine's
 * stop and completion events and hands over the screen's card container and controller; OnDestroy
 * removes the listeners. StartAudioSearch and CloseSubContext switch views and start or abort the
 * search. The _searching flag ties these together by blocking a second start until the search
 * stops, completes or is closed.
 */
#include "app/search/SearchAccess.h"

#include "app/search/SearchEngine.h"
#include "app/search/SearchHost.h"
#include "app/search/SearchingMessages.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"

namespace quorin {

// The listeners hold a handle to the screen, and the screen takes them off
// the engine's events when it goes; the engine outlives it.
void SearchAccess::Start()
{
    _searchEngine = SearchHost::Current().searchEngine();
    SearchEngine& searchEngine = _searchEngine.get();
    const engine::Handle<SearchAccess> self(this);
    _onStop = searchEngine.audioSearchEvents.OnStop.Add([self] {
        SearchAccess& screen = self.get();
        screen._searching = false;
        screen.DisableAnimator();
    });
    // Unlike a stop, completion also shows the end message.
    _onCompleted = searchEngine.audioSearchEvents.OnCompleted.Add([self] {
        SearchAccess& screen = self.get();
        screen.ShowEndMessage(true);
        screen.DisableAnimator();
        screen._searching = false;
    });
    // Both handles must be set before Initialize, which passes the container to the new audio
    // search; set later, that search would not have this screen's container.
    searchEngine.audio_results_container = audioResultsContainer;
    searchEngine.audioSearchController = audioSearchController;
    searchEngine.Initialize();
}

void SearchAccess::OnDestroy()
{
    // The engine may already be gone, or Start may never have set the handle; then there is
    // nothing to unsubscribe from.
    if (SearchEngine* searchEngine = _searchEngine.getIfAlive()) {
        searchEngine->audioSearchEvents.OnStop.Remove(_onStop);
        searchEngine->audioSearchEvents.OnCompleted.Remove(_onCompleted);
    }
}

void SearchAccess::StartAudioSearch()
{
    GoogleAnalyticsAccess::trackEvent(GoogleAnalyticsEvent::actionType::ACTION_RJ_CREATED);
    // Tested after the tracking call, so a press during a running search is counted but restarts
    // nothing.
    if (_searching)
        return;
    _searching = true;
    // Hides the message a previous completed search may have left showing.
    ShowEndMessage(false);
    if (engine::Component* animation = logoAnimator.getIfAlive())
        animation->SetEnabled(true);
    // If either handle is gone the view stays as it is, but the search below still starts.
    if (SearchSubcontexts* views = subcontexts.getIfAlive())
        if (engine::Node* view = audioSearchResults.getIfAlive())
            views->ChangeSubContext(*view);
    _searchEngine->StartAudioSearch();
    SearchHost::Current().SetBottomBarShown(false);
}

void SearchAccess::OnFocusTextSearchField()
{
    if (SearchSubcontexts* views = subcontexts.getIfAlive())
        if (engine::Node* view = textSearchResults.getIfAlive())
            views->ChangeSubContext(*view);
    if (engine::InputField* field = searchInputField.getIfAlive())
        field->ActivateInputField();
}

void SearchAccess::CloseSubContext()
{
    DisableAnimator();
    if (SearchSubcontexts* views = subcontexts.getIfAlive())
        if (engine::Node* home = searchHomeSubcontext.getIfAlive())
            views->ChangeSubContext(*home);
    if (AudioSearchController* controller = audioSearchController.getIfAlive())
        controller->AbortAudioSearch();
    // Cleared here directly, so the next press can start a search whether or not the abort raises
    // OnStop.
    _searching = false;
    if (TextSearch* search = textSearch.getIfAlive())
        search->Clear();
    if (engine::InputField* field = searchInputField.getIfAlive()) {
        field->SetText("");
        field->DeactivateInputField();
    }
}

void SearchAccess::DisableAnimator()
{
    if (AnimatorEvent* animator = animatorEvent.getIfAlive())
        animator->DisableAnimator();
}

void SearchAccess::ShowEndMessage(bool shown)
{
    AudioSearchController* controller = audioSearchController.getIfAlive();
    // The messages are reached through the controller, so a missing controller yields null here
    // and the call does nothing.
    if (SearchingMessages* messages = controller ? controller->searchingMessages.getIfAlive() : nullptr)
        messages->SetEndMessageState(shown);
}

} // namespace quorin
