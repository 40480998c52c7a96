#pragma once

#include "app/search/AudioSearchController.h"
#include "app/search/SearchCleaner.h"
#include "app/search/SearchEngine.h"
#include "app/search/SearchSubcontexts.h"
#include "app/search/TextSearch.h"
#include "app/ui/widgets/AnimatorEvent.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Subscription.h"
#include "engine/ui/InputField.h"

namespace quorin {

// The search screen: a home view with the listening button and the search
// field, the audio-search view with the searching logo, its messages and
// the candidates' cards, and the text-search view. Each time the screen
// opens it gives the search engine a fresh audio search whose cards go to
// this screen; its listeners on the engine go with it.
class SearchAccess final : public engine::Component {
public:
    // Starts listening, unless a search from this screen already runs; every
    // press is reported.
    void StartAudioSearch();
    void OnFocusTextSearchField();
    // Back to the home view: the search stops, the text search empties.
    void CloseSubContext();

    bool isSearching() const { return _searching; }

    // Set by the screen design.
    engine::Handle<SearchSubcontexts> subcontexts;
    engine::Handle<engine::Node> searchHomeSubcontext;
    engine::Handle<engine::Node> audioSearchResults;
    engine::Handle<engine::Node> textSearchResults;
    engine::Handle<AudioSearchController> audioSearchController;
    engine::Handle<engine::Node> audioResultsContainer;
    engine::Handle<TextSearch> textSearch;
    engine::Handle<engine::InputField> searchInputField;
    engine::Handle<SearchCleaner> searchCleaner;
    engine::Handle<AnimatorEvent> animatorEvent;
    engine::Handle<engine::Component> logoAnimator;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void DisableAnimator();
    void ShowEndMessage(bool shown);

    engine::Handle<SearchEngine> _searchEngine;
    bool _searching { false };
    engine::Subscription _onStop;
    engine::Subscription _onCompleted;
};

} // namespace quorin
