#pragma once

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

    SearchEvents& StartTitleSearch();
    // Starts the current search and subscribes its callbacks to the current
    // events; completion reaches the events once per start.
    void StartSearch();
    // Stops the current search and drops its callbacks; the search stays
    // current (and stepped) until another one starts.
    void StopSearch();
    // The current search must be the title search.
    void UpdateTextSearch(std::string text);

    std::shared_ptr<aSearch> currentSearch;
    SearchEvents* currentEvents { nullptr };

    // Set by the design.
    SearchEvents audioSearchEvents;

    std::shared_ptr<TitleSearch> titleSearch;
    // Set by the design.
    SearchEvents titleSearchEvents;

    bool onCompletedDoOnce { true };

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine RunInitializerScene();
};

} // namespace quorin
