#pragma once

#include "app/search/SearchingMessages.h"

#include "engine/Component.h"
#include "engine/DesignEvent.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"

#include <string>

namespace quorin {

struct SearchEvents;

// The audio-search view's controller: starts a search (or a resync) from
// the view's controls, feeds the view's messages and stops the search when
// it completes or stops. It reaches the search engine through the
// application manager; when the view goes, the engine forgets it.
class AudioSearchController final : public engine::Component {
public:
    // Both start nothing while a search from here runs. They take the
    // engine's audio events over: every run-time listener is removed first.
    void StartAudioSearch();
    void ReSync(std::string media_guid);
    void AbortAudioSearch();
    void CleanAudioResults();
    void UpdateAudioSearch(float elapsedTime);

    // Raised when an audio search started here completes.
    engine::DesignEvent<> OnCompleteAudioSearch;
    // Raised whenever the search is stopped through this controller (the
    // engine aborts a search that found nothing this way), so the view
    // stops looking as if it listened.
    engine::DesignEvent<> OnAbortAudioSearch;
    bool isSearching { false };
    // Set by the screen design.
    engine::Handle<SearchingMessages> searchingMessages;

protected:
    void OnDestroy() override;

private:
    void ListenTo(SearchEvents& events);

    // The engine's events this view listens to, and its listeners there.
    SearchEvents* _events { nullptr };
    engine::Subscription _onUpdate;
    engine::Subscription _stopOnCompleted;
    engine::Subscription _stopOnStop;
    engine::Subscription _announceCompleted;
};

} // namespace quorin
