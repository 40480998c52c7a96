/*
 * Runs one season's button from request to tap. Fill stores the series and season and goes through
 * Retry, so the first request and later ones start from the same state. AskEpisodes then settles
 * on one of three outcomes: episodes to open, none available, or failed with a retry offered.
 * SelectSeasonAccess polls isReady to learn when that has happened.
 */
#include "app/browse/SeasonItem.h"

#include "app/api/NetworkController.h"
#include "app/browse/BrowseHost.h"
#include "app/l10n/TranslationManager.h"

#include "engine/DestroyedObject.h"
#include "engine/Log.h"
#include "engine/Spawn.h"

#include <exception>
#include <string>

namespace quorin {
namespace {

void SetShown(const engine::Handle<engine::Node>& node, bool shown)
{
    if (engine::Node* target = node.getIfAlive())
        target->SetActive(shown);
}

} // namespace

void SeasonItem::Fill(DataSchemes::TVSeriesData data, int seasonNumber)
{
    _data = std::move(data);
    _seasonNumber = seasonNumber;
    // The callback takes the label's handle alone, so a late word never reaches for the item.
    const engine::Handle<engine::Text> label = seasonName;
    TranslationManager::GetText(seasonText, [label, seasonNumber](std::string word) {
        if (engine::Text* text = label.getIfAlive())
            text->text = word + " " + std::to_string(seasonNumber);
    });
    Retry();
}

void SeasonItem::Retry()
{
    // With both flags down, a tap during the request neither opens the page nor starts another
    // request.
    _isReady = false;
    _failed = false;
    SetShown(retryObject, false);
    SetShown(notAvailableObject, false);
    engine::Spawn(AskEpisodes(this));
}

engine::Task<void> SeasonItem::AskEpisodes(engine::Handle<SeasonItem> item)
{
    const std::string series = item->_data.guid.value_or("");
    const int season = item->_seasonNumber;
    NetworkController::List<DataSchemes::MediaData> chapters;
    bool failed = false;
    try {
        chapters = co_await BrowseHost::Current().network().GetSerieChapters(series, season);
    } catch (const engine::DestroyedObject&) {
        throw;
    } catch (const std::exception& error) {
        engine::LogWarning("season " + std::to_string(season) + " of " + series + " failed: " + error.what());
        failed = true;
    }
    SeasonItem& self = *item;
    self._failed = failed;
    self._chaptersList = chapters ? std::move(*chapters) : std::vector<DataSchemes::MediaData> {};
    // A missing list counts as an empty one. Failure leaves the list empty too, so the failed flag
    // decides between "not available" and retry.
    self._clickable = !failed && !self._chaptersList.empty();
    SetShown(self.notAvailableObject, !failed && self._chaptersList.empty());
    SetShown(self.retryObject, failed);
    // Set after a failure as well, since a season that never became ready would hold up the cover
    // in SelectSeasonAccess.
    self._isReady = true;
}

void SeasonItem::OpenSelectEpisodePage()
{
    // Checked first because a failed season is not clickable and would be turned away below.
    if (_failed) {
        Retry();
        return;
    }
    if (!_isReady || !_clickable)
        return;
    // The title reads the same in every language.
    BrowseHost& host = BrowseHost::Current();
    // The episodes go to the host before the context changes, as SelectEpisodeAccess reads them
    // from there.
    host.SetSelectEpisode(_chaptersList, _data.title.value_or("") + ", Temporada " + std::to_string(_seasonNumber));
    host.ChangeContext("SelectEpisode");
}

} // namespace quorin
