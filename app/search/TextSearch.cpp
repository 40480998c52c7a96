#include "app/search/TextSearch.h"

#include "app/api/NetworkController.h"
#include "app/records/MediaType.h"
#include "app/search/MediaCard.h"
#include "app/search/SearchHost.h"
#include "app/search/TitleOrder.h"

#include "engine/Log.h"
#include "engine/Spawn.h"
#include "engine/Template.h"
#include "engine/WaitSeconds.h"

#include <algorithm>
#include <stdexcept>

namespace quorin {
namespace {

using DataSchemes::MediaData;

bool IsEpisode(const MediaData& media)
{
    return media.media_type == DataSchemes::MediaType::EPISODE;
}

void SetShown(const engine::Handle<engine::Node>& node, bool shown)
{
    if (engine::Node* alive = node.getIfAlive())
        alive->SetActive(shown);
}

std::string TitleOf(const engine::Handle<MediaCard>& card)
{
    const MediaCard* alive = card.getIfAlive();
    const engine::Text* label = alive ? alive->mediaName.getIfAlive() : nullptr;
    return label ? label->text : std::string();
}

} // namespace

void TextSearch::Awake()
{
    if (engine::InputField* field = inputFiled.getIfAlive()) {
        const engine::Handle<TextSearch> self(*this);
        field->onValueChanged.Add([self](const std::string& value) {
            if (TextSearch* alive = self.getIfAlive())
                alive->OnTextChanged(value);
        });
    }
}

void TextSearch::OnTextChanged(const std::string& value)
{
    showSuggestionMenu = value.empty();
    if (!value.empty()) {
        DropLoadingSuggestions();
        AskToApi(value);
        return;
    }
    Clear();
    SetShown(noResultsObject, false);
    OnInputfieldFocus();
}

void TextSearch::OnInputfieldFocus()
{
    showSuggestionMenu = FieldText().empty();
    if (!showSuggestionMenu)
        return;
    StartRoutine(enableSkeleton());
    engine::Spawn(AskForSuggestions(this));
}

engine::Task<void> TextSearch::AskForSuggestions(engine::Handle<TextSearch> self)
{
    auto request = SearchHost::Current().network().GetAllMediaByMostSeen(0, suggestionsPageSize);
    std::vector<MediaData> mostSeen = co_await std::move(request);
    // Typed text has taken the view over meanwhile.
    if (!self->FieldText().empty())
        co_return;
    self->InstantiateResults(std::move(mostSeen));
}

void TextSearch::AskToApi(std::string t)
{
    engine::Spawn(AskForTitles(this, std::move(t)));
}

// Every keystroke asks; a reply for a text the field no longer holds is
// dropped, so a slow early reply never replaces the cards of a later one.
engine::Task<void> TextSearch::AskForTitles(engine::Handle<TextSearch> self, std::string t)
{
    auto request = SearchHost::Current().network().PostTextSearch(t, 0, resultsPageSize);
    auto reply = co_await std::move(request);
    if (self->FieldText() != t)
        co_return;
    self->InstantiateResults(reply ? std::move(*reply) : std::vector<MediaData> {});
}

// Typed text may have taken the view over while this waited: its cards are
// a reply, not something loading, and no skeleton goes over them.
engine::Routine TextSearch::enableSkeleton()
{
    SetShown(searchSkeleton, false);
    co_await engine::WaitSeconds { skeletonDelaySeconds };
    const engine::Node* container = resultsContainer.getIfAlive();
    if (showSuggestionMenu && container && container->childCount() <= 1)
        SetShown(searchSkeleton, true);
}

void TextSearch::InstantiateResults(std::vector<MediaData> listResults)
{
    newResultsList = std::move(listResults);
    resultsToErase.clear();
    ForgetDestroyedCards();

    const auto listed = [this](const MediaData& shown) {
        return std::any_of(newResultsList.begin(), newResultsList.end(),
            [&shown](const MediaData& entry) { return !IsEpisode(entry) && entry.guid == shown.guid; });
    };
    for (const auto& [media, node] : resultNodes)
        if (!listed(media))
            resultsToErase.push_back(media);
    for (const MediaData& media : resultsToErase) {
        if (engine::Node* node = resultNodes[media].getIfAlive())
            node->Destroy();
        resultNodes.erase(media);
    }

    engine::Node* results = resultsContainer.getIfAlive();
    engine::Node* temporary = temporaryContainer.getIfAlive();
    engine::Node* parent = showSuggestionMenu ? temporary : results;
    if (!parent)
        return;
    if (!cardTemplate)
        throw std::logic_error("TextSearch: the view's design set no card template");
    std::vector<Suggestion> suggestions;
    for (const MediaData& media : newResultsList) {
        if (IsEpisode(media) || resultNodes.contains(media))
            continue;
        engine::Node& node = engine::Instantiate(cardTemplate, *parent);
        auto& card = *node.GetComponent<MediaCard>();
        card.Fill(media);
        if (showSuggestionMenu)
            suggestions.push_back({ card, media });
        else
            card.openTimeline = false;
        resultNodes[media] = node;
        if (results && results->childCount() >= cardsBeforeScroll) {
            SetShown(searchSkeleton, false);
            SetShown(searchResultsScroll, true);
        }
    }

    if (showSuggestionMenu) {
        StartRoutine(sortResultsForSuggestionMenu(
            [this, suggestions = std::move(suggestions)]() mutable { ShowSortedSuggestions(std::move(suggestions)); }));
        return;
    }
    // The reply is in: whatever it holds, nothing is loading any more.
    SetShown(searchSkeleton, false);
    SetShown(searchResultsScroll, true);
    SetShown(noResultsObject, resultNodes.empty());
}

engine::Routine TextSearch::sortResultsForSuggestionMenu(std::function<void()> OnResultsReady)
{
    while (!areMediaCardsReadyToSort())
        co_await engine::WaitSeconds { sortPollSeconds };
    OnResultsReady();
    engine::LogInfo("Results Ready");
}

// The suggestions move from the hidden container to the results in the
// order of their titles, as new cards.
void TextSearch::ShowSortedSuggestions(std::vector<Suggestion> suggestions)
{
    std::stable_sort(suggestions.begin(), suggestions.end(),
        [](const Suggestion& a, const Suggestion& b) { return TitleOrder::Less(TitleOf(a.card), TitleOf(b.card)); });
    // Only this reply's cards: another reply's may still wait for titles.
    for (const Suggestion& suggestion : suggestions)
        if (MediaCard* card = suggestion.card.getIfAlive())
            card->node().Destroy();
    // Text typed while the titles came in has the view now.
    if (!showSuggestionMenu)
        return;
    engine::Node* results = resultsContainer.getIfAlive();
    if (!results || !cardTemplate)
        return;
    for (const Suggestion& suggestion : suggestions) {
        engine::Node& node = engine::Instantiate(cardTemplate, *results);
        auto& card = *node.GetComponent<MediaCard>();
        card.Fill(suggestion.media);
        card.openTimeline = false;
        resultNodes[suggestion.media] = node;
    }
    SetShown(searchSkeleton, false);
    SetShown(searchResultsScroll, true);
}

bool TextSearch::areMediaCardsReadyToSort() const
{
    return std::all_of(resultNodes.begin(), resultNodes.end(), [](const auto& entry) {
        const engine::Node* node = entry.second.getIfAlive();
        const MediaCard* card = node ? node->GetComponent<MediaCard>() : nullptr;
        const engine::Text* title = card ? card->mediaName.getIfAlive() : nullptr;
        return !title || !title->text.empty();
    });
}

void TextSearch::Clear()
{
    for (const auto& [media, node] : resultNodes)
        if (engine::Node* alive = node.getIfAlive())
            alive->Destroy();
    resultNodes.clear();
}

// Suggestions still waiting for their titles would otherwise count as
// shown, and keep a typed result they share a media with from its card.
void TextSearch::DropLoadingSuggestions()
{
    const engine::Node* temporary = temporaryContainer.getIfAlive();
    std::erase_if(resultNodes, [temporary](const auto& entry) {
        engine::Node* node = entry.second.getIfAlive();
        if (!node || node->parent() != temporary)
            return false;
        node->Destroy();
        return true;
    });
}

// Cards can be taken away from outside (the field's clear control); their
// media must get a card again when a reply lists them.
void TextSearch::ForgetDestroyedCards()
{
    std::erase_if(resultNodes, [](const auto& entry) {
        const engine::Node* node = entry.second.getIfAlive();
        return !node || node->destroyPending();
    });
}

std::string TextSearch::FieldText() const
{
    const engine::InputField* field = inputFiled.getIfAlive();
    return field ? field->text() : std::string();
}

} // namespace quorin
