/*
 * Makes one SeasonItem button per season of the host's series and lifts the cover once they have
 * all settled. Each button asks for its own episodes, and WaitForSeasons only watches the handles
 * Fill collected.
 */
#include "app/browse/SelectSeasonAccess.h"

#include "app/browse/BrowseHost.h"

#include "engine/WaitSeconds.h"

#include <string>

namespace quorin {
namespace {

// How often the cover looks whether the next season is ready.
constexpr double readyPollSeconds = 0.05;

} // namespace

void SelectSeasonAccess::Start()
{
    Fill();
}

void SelectSeasonAccess::Fill()
{
    const DataSchemes::TVSeriesData series = BrowseHost::Current().SelectSeasonSeries();
    if (engine::Text* label = serieNameObject.getIfAlive())
        label->text = series.title.value_or("");
    _seasonsInstantiated.clear();
    engine::Node* list = content.getIfAlive();
    if (!list || !seasonItemTemplate)
        return;
    // Seasons count from 1, so a series with 3 gets season_1 to season_3; with 0 the routine has
    // nothing to wait for.
    for (int season = 1; season <= series.number_of_seassons; ++season) {
        engine::Node& button = engine::Instantiate(seasonItemTemplate, *list);
        button.SetName("season_" + std::to_string(season));
        auto* item = button.GetComponent<SeasonItem>();
        item->Fill(series, season);
        _seasonsInstantiated.emplace_back(*item);
    }
    StartRoutine(WaitForSeasons());
}

engine::Routine SelectSeasonAccess::WaitForSeasons()
{
    for (const engine::Handle<SeasonItem>& season : _seasonsInstantiated)
        while (season.alive() && !season->isReady())
            co_await engine::WaitSeconds { readyPollSeconds };
    if (engine::Node* locker = lockerUntilResultsReady.getIfAlive())
        locker->SetActive(false);
}

} // namespace quorin
