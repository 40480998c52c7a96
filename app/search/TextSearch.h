#pragma once

#include "app/records/MediaData.h"
#include "app/search/MediaCard.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/Template.h"
#include "engine/ui/InputField.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorin {

// The title search of the search screen. With the field empty it shows the
// most seen films and series in the order of their titles; every change of
// the text asks the service for the matching titles and merges the reply
// into the cards shown: cards of media no longer listed go, new media get
// a card, the others stay as they are. Episodes are never shown here, and
// a card opens its media's product catalogue.
class TextSearch final : public engine::Component {
public:
    // The design's values.
    static constexpr int resultsPageSize = 49;
    static constexpr int suggestionsPageSize = 50;
    // Seconds without cards before the skeleton shows.
    static constexpr double skeletonDelaySeconds = 0.55;
    // Seconds between two looks at whether every suggestion has its title.
    static constexpr double sortPollSeconds = 0.01;
    // Cards that fill the first row, after which the skeleton gives way.
    static constexpr std::size_t cardsBeforeScroll = 3;

    // Shows the suggestions when the field is empty; started, not awaited.
    void OnInputfieldFocus();
    // Asks for the titles matching `t`; started, not awaited.
    void AskToApi(std::string t);
    // Merges a reply into the cards shown.
    void InstantiateResults(std::vector<DataSchemes::MediaData> listResults);
    // Takes every card away.
    void Clear();
    // Every card shown has its title.
    bool areMediaCardsReadyToSort() const;

    // Set by the screen design.
    engine::Handle<engine::InputField> inputFiled;
    engine::Handle<engine::Node> resultsContainer;
    // Hidden: suggestions wait here for their titles before they are sorted.
    engine::Handle<engine::Node> temporaryContainer;
    engine::Handle<engine::Node> noResultsObject;
    engine::Handle<engine::Node> searchSkeleton;
    engine::Handle<engine::Node> searchResultsScroll;
    // The media card the results are made of.
    engine::Template cardTemplate;

    // The cards shown, by media (guids only are compared).
    std::unordered_map<DataSchemes::MediaData, engine::Handle<engine::Node>> resultNodes;
    std::vector<DataSchemes::MediaData> newResultsList;
    std::vector<DataSchemes::MediaData> resultsToErase;
    bool showSuggestionMenu { true };

protected:
    void Awake() override;

private:
    // A suggestion card built in the hidden container, and its media.
    struct Suggestion {
        engine::Handle<MediaCard> card;
        DataSchemes::MediaData media;
    };

    void OnTextChanged(const std::string& value);
    engine::Routine enableSkeleton();
    engine::Routine sortResultsForSuggestionMenu(std::function<void()> OnResultsReady);
    void ShowSortedSuggestions(std::vector<Suggestion> suggestions);
    void ForgetDestroyedCards();
    void DropLoadingSuggestions();
    std::string FieldText() const;

    static engine::Task<void> AskForTitles(engine::Handle<TextSearch> self, std::string t);
    static engine::Task<void> AskForSuggestions(engine::Handle<TextSearch> self);
};

} // namespace quorin
