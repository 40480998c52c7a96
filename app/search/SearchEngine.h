#pragma once

#include "app/search/APIAudioChunk.h"
#include "app/search/AudioSearchController.h"
#include "app/search/SearchEvents.h"
#include "app/search/TitleSearch.h"
#include "app/search/aSearch.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Routine.h"

#include <memory>
#include <string>
#include <string_view>

namespace quorin {

// The one search engine of the app: owns the search objects, starts and
// stops them, steps the current one every frame and turns its callbacks into
// the events of that search kind, which the search screen and the timeline
// listen to. It lives in the app's first scene for the whole run.
class SearchEngine final : public engine::Component {
public:
    // The scene loaded once at start-up to prepare the searches.
    static constexpr std::string_view initializerSceneName = "SearchInitializer";

    // A fresh audio search with the design's timing, its cards going to
    // audio_results_container; the search screen calls it each time it
    // starts.
    void Initialize();
    // The audio search becomes current and starts. Without one made by the
    // search screen yet, one is made first (without a place for cards).
    SearchEvents& StartAudioSearch();
    // An audio search restricted to one media, with the resync timing.
    SearchEvents& ReSyncAudioSearch(std::string media_guid);
    SearchEvents& StartTitleSearch();
    // Starts the current search and subscribes its callbacks to the current
    // events; completion reaches the events once per start.
    void StartSearch();
    // Stops the current search and drops its callbacks; the search stays
    // current (and stepped) until another one starts.
    void StopSearch();
    // Stops everything, resets the search screen's controller and removes
    // the audio results and their cards.
    void Abort();
    void StopAudioSearch();
    void CleanAudioResults();
    // The current search must be the title search.
    void UpdateTextSearch(std::string text);

    std::shared_ptr<aSearch> currentSearch;
    SearchEvents* currentEvents { nullptr };

    std::shared_ptr<APIAudioChunk> audioSearch;
    // Set by the design.
    SearchEvents audioSearchEvents;

    std::shared_ptr<TitleSearch> titleSearch;
    // Set by the design.
    SearchEvents titleSearchEvents;

    // Handed over by the search screen when it starts.
    engine::Handle<engine::Node> audio_results_container;
    engine::Handle<AudioSearchController> audioSearchController;

    bool onCompletedDoOnce { true };

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine RunInitializerScene();
};

} // namespace quorin
