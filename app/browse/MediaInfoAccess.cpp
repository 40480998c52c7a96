/*
 * Fills the page of one film, series or episode each time it is enabled, from the media held by
 * BrowseHost. OnEnable copies that media, fills the header and starts two independent tasks.
 * FetchLists asks for products, then for the episodes of season 1, and hands them to FillLists,
 * which has a routine show the lists a little later. FillSeasons builds the season buttons,
 * looking up the series first when the media is an episode. Both tasks work from their own copy of
 * the media.
 */
#include "app/browse/MediaInfoAccess.h"

#include "app/api/NetworkController.h"
#include "app/browse/BrowseHost.h"

#include "engine/Spawn.h"
#include "engine/WaitSeconds.h"

#include <string>
#include <variant>

namespace quorin {
namespace {

// The lists show once their cards have had a moment to lay out.
constexpr double listsDelaySeconds = 0.2;

void SetShown(const engine::Handle<engine::Node>& node, bool shown)
{
    if (engine::Node* target = node.getIfAlive())
        target->SetActive(shown);
}

bool IsFilm(const DataSchemes::BaseMediaData& media)
{
    return std::holds_alternative<DataSchemes::FilmData>(media);
}

} // namespace

void MediaInfoAccess::OnEnable()
{
    BrowseHost& host = BrowseHost::Current();
    host.SetBottomBarShown(false);
    _genericData = host.MediaInfoMedia();
    SetShown(episodesHeading, !IsFilm(_genericData));
    // Stays hidden until AddSeasons has built at least one button, so a film never shows it.
    SetShown(seasonsList, false);
    if (CatalogueHeader* shown = header.getIfAlive())
        shown->Fill(_genericData, host.MediaTitle());
    engine::Spawn(FetchLists(*this));
    engine::Spawn(FillSeasons(*this, _genericData));
}

// A failed request ends the fill with both lists hidden.
engine::Task<void> MediaInfoAccess::FetchLists(engine::Handle<MediaInfoAccess> page)
{
    page->ShowLists(false);
    NetworkController& network = BrowseHost::Current().network();
    const DataSchemes::BaseMediaData media = page->_genericData;
    auto products = co_await network.GetMostSeenProducts(media, 0, productsPageSize);
    // No answer empties the list, so products from an earlier enabling do not stay.
    page->_productListData = products ? std::move(*products) : std::vector<DataSchemes::ProductData> {};
    auto chapters = co_await network.GetSerieChapters(media, 1);
    page->_hasChapters = chapters.has_value();
    page->_chapters = chapters ? std::move(*chapters) : std::vector<DataSchemes::MediaData> {};
    page->FillLists();
}

void MediaInfoAccess::FillLists()
{
    if (ProductCardList* list = mostProductsList.getIfAlive())
        list->Fill(_productListData, {}, {});
    if (_hasChapters)
        if (MediaCardList* list = episodes.getIfAlive())
            list->Fill(_chapters, std::nullopt);
    StartRoutine(EnableListsAgain());
}

// A list shows only if it has entries: with 8 products and no chapters, true shows the products
// alone. False hides both.
void MediaInfoAccess::ShowLists(bool shown)
{
    _listsShown = shown;
    if (ProductCardList* list = mostProductsList.getIfAlive())
        list->node().SetActive(shown && !_productListData.empty());
    if (MediaCardList* list = episodes.getIfAlive())
        list->node().SetActive(shown && !_chapters.empty());
}

engine::Routine MediaInfoAccess::EnableListsAgain()
{
    co_await engine::WaitSeconds { listsDelaySeconds };
    ShowLists(true);
    SetShown(episodesHeading, !IsFilm(_genericData));
}

engine::Task<void> MediaInfoAccess::FillSeasons(
    engine::Handle<MediaInfoAccess> page, DataSchemes::BaseMediaData media)
{
    if (const auto* episode = std::get_if<DataSchemes::TVSeriesChapterData>(&media)) {
        // Copied out because the result is assigned over the variant that episode points into.
        const DataSchemes::TVSeriesChapterData chapter = *episode;
        media = co_await BrowseHost::Current().network().GetTVSerieFromChapter(chapter);
    }
    if (const auto* series = std::get_if<DataSchemes::TVSeriesData>(&media))
        page->AddSeasons(*series);
}

// Makes one button per season, so 3 seasons give season_1 to season_3. With a count below 1 it
// returns before clearing, and the list stays hidden as OnEnable left it.
void MediaInfoAccess::AddSeasons(const DataSchemes::TVSeriesData& series)
{
    engine::Node* list = seasonsContent.getIfAlive();
    if (!list || !seasonItemTemplate || series.number_of_seassons < 1)
        return;
    // Enabled again, the page lists the seasons anew.
    for (engine::Node* old : list->children())
        old->Destroy();
    _seasons.clear();
    for (int season = 1; season <= series.number_of_seassons; ++season) {
        engine::Node& button = engine::Instantiate(seasonItemTemplate, *list);
        button.SetName("season_" + std::to_string(season));
        auto* item = button.GetComponent<SeasonItem>();
        item->Fill(series, season);
        _seasons.emplace_back(*item);
    }
    SetShown(seasonsList, true);
}

void MediaInfoAccess::OpenCatalogue()
{
    BrowseHost& host = BrowseHost::Current();
    engine::Spawn(host.SetCatalogueMedia(_genericData));
    host.ChangeContext("Catalogue");
}

void MediaInfoAccess::Back()
{
    BrowseHost::Current().Back();
}

} // namespace quorin
