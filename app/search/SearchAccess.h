#pragma once

#include "app/search/AudioSearchController.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Subscription.h"

namespace quorin {

// The search screen: a home view with the listening button and the
// audio-search view with the candidates' cards. Each time the screen opens
// it gives the search engine a fresh audio search whose cards go to this
// screen.
class SearchAccess final : public engine::Component {
public:
    // Starts listening, unless a search from this screen already runs.
    void StartAudioSearch();
    // Back to the home view; the search stops.
    void CloseSubContext();

    bool isSearching() const { return _searching; }

    // Set by the screen design.
    engine::Handle<engine::Node> searchHomeSubcontext;
    engine::Handle<engine::Node> audioSearchResults;
    engine::Handle<engine::Node> audioResultsContainer;
    engine::Handle<AudioSearchController> audioSearchController;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowSubContext(const engine::Handle<engine::Node>& shown);

    bool _searching { false };
    engine::Subscription _onStop;
    engine::Subscription _onCompleted;
};

} // namespace quorin
