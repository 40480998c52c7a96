#pragma once

#include "engine/Component.h"
#include "engine/DesignEvent.h"
#include "engine/Subscription.h"

#include <string>

namespace quorin {

struct SearchEvents;

// The audio-search view's controller: starts a search (or a resync) from
// the view's controls and stops it when it completes or stops. It reaches
// the search engine through the application manager.
class AudioSearchController final : public engine::Component {
public:
    // Both start nothing while a search from here runs. They take the
    // engine's audio events over: every run-time listener is removed first.
    void StartAudioSearch();
    void ReSync(std::string media_guid);
    void AbortAudioSearch();
    void CleanAudioResults();

    // Raised when an audio search started here completes.
    engine::DesignEvent<> OnCompleteAudioSearch;
    bool isSearching { false };

protected:
    void OnDestroy() override;

private:
    void ListenTo(SearchEvents& events);

    // The engine's events this view listens to, and its listeners there.
    SearchEvents* _events { nullptr };
    engine::Subscription _stopOnCompleted;
    engine::Subscription _stopOnStop;
    engine::Subscription _announceCompleted;
};

} // namespace quorin
