/*
 * Fills the header from a film, a series or an episode. A film's texts are set at once, while a
 * series waits for a translated word and an episode for its series, both in spawned coroutines.
 * Every fill raises the _fill counter, and each late answer, pictures included, is applied only if
 * the header still lives and the counter has not moved.
 */
#include "app/browse/CatalogueHeader.h"

#include "app/api/NetworkController.h"
#include "app/browse/BrowseHost.h"
#include "app/l10n/TranslationManager.h"
#include "app/net/ImagesDownloader.h"
#include "app/ui/widgets/FormatExtensions.h"

#include "engine/Spawn.h"

#include <variant>

namespace quorin {

void CatalogueHeader::Fill(const DataSchemes::BaseMediaData& genericData, const std::string& title)
{
    if (const auto* film = std::get_if<DataSchemes::FilmData>(&genericData))
        Fill(*film);
    else if (const auto* series = std::get_if<DataSchemes::TVSeriesData>(&genericData))
        CompleteFill(*series);
    else if (const auto* episode = std::get_if<DataSchemes::TVSeriesChapterData>(&genericData))
        Fill(*episode, title);
    // Runs without waiting for the spawned fills, and for a media of no kind too.
    BrowseHost::Current().SetMediaInfoMedia(genericData);
}

void CatalogueHeader::Fill(const DataSchemes::FilmData& filmData)
{
    // Raised before LoadImage, which captures the new number for its callback.
    ++_fill;
    LoadImage(filmData.bg_icon_url.value_or(""));
    SetTitle(filmData.title.value_or(""));
    SetLabel(duration, FormatExtensions::SecondsToHoursFormat(filmData.duration));
    SetLabel(year, std::to_string(filmData.production_year));
    SetLabel(description, filmData.description.value_or(""));
    ShowButtons(false, false);
}

void CatalogueHeader::CompleteFill(const DataSchemes::TVSeriesData& serieData)
{
    ++_fill;
    engine::Spawn(FillSeries(engine::Handle<CatalogueHeader>(*this), serieData));
}

// Static, with a handle and copies as parameters: the header and the caller's record may be gone
// when the coroutine resumes.
engine::Task<void> CatalogueHeader::FillSeries(engine::Handle<CatalogueHeader> header, DataSchemes::TVSeriesData series)
{
    // Must be read before the first wait. If series A starts as fill 1 and a film then makes it 2,
    // A resumes, finds 2 instead of 1 and stops.
    const int fill = header->_fill;
    // Only exactly 1 takes the singular text; 0 takes the plural, like 3.
    auto textRequest = TranslationManager::GetTextAsync(series.number_of_seassons == 1 ? oneSeasonText : seasonsText);
    const std::string seasons = co_await std::move(textRequest);
    CatalogueHeader* alive = header.getIfAlive();
    if (!alive || alive->_fill != fill)
        co_return;
    alive->LoadImage(series.bg_icon_url.value_or(""));
    alive->SetTitle(series.title.value_or(""));
    alive->SetLabel(alive->year, std::to_string(series.production_year));
    alive->SetLabel(alive->duration, std::to_string(series.number_of_seassons) + " " + seasons);
    alive->SetLabel(alive->description, series.description.value_or(""));
    alive->ShowButtons(true, false);
}

void CatalogueHeader::Fill(const DataSchemes::TVSeriesChapterData& serieData, const std::string& title)
{
    ++_fill;
    engine::Spawn(FillEpisode(engine::Handle<CatalogueHeader>(*this), serieData, title));
}

engine::Task<void> CatalogueHeader::FillEpisode(
    engine::Handle<CatalogueHeader> header, DataSchemes::TVSeriesChapterData episode, std::string title)
{
    const int fill = header->_fill;
    BrowseHost& host = BrowseHost::Current();
    // The episode's picture comes from its series, hence this request before anything is shown.
    auto seriesRequest = host.network().GetTVSerieFromChapter(episode);
    const DataSchemes::BaseMediaData series = co_await std::move(seriesRequest);
    CatalogueHeader* alive = header.getIfAlive();
    if (!alive || alive->_fill != fill)
        co_return;
    // Set after the check, so an outdated fill cannot replace the title of a newer media.
    host.SetMediaTitle(title);
    // Without a series record in the answer the picture stays as it was, and the texts are still
    // filled.
    if (const auto* record = std::get_if<DataSchemes::TVSeriesData>(&series))
        alive->LoadImage(record->bg_icon_url.value_or(""));
    alive->SetTitle(title);
    alive->SetLabel(alive->duration, FormatExtensions::SecondsToHoursFormat(episode.duration));
    alive->SetLabel(alive->year, std::to_string(episode.production_year));
    alive->SetLabel(alive->description, episode.description.value_or(""));
    alive->ShowButtons(false, true);
}

void CatalogueHeader::LoadImage(std::string img_url)
{
    // An empty URL starts no download and leaves the current picture and skeleton alone.
    if (img_url.empty())
        return;
    const engine::Handle<CatalogueHeader> self(*this);
    const int fill = _fill;
    // The callback holds a handle, not this, because the header may be destroyed before the
    // picture arrives.
    ImagesDownloader::Download(std::move(img_url), [self, fill](ImagesDownloader::Picture image) {
        if (CatalogueHeader* header = self.getIfAlive(); header && header->_fill == fill)
            header->FillImage(std::move(image));
    });
}

// Does not look at the fill counter itself; LoadImage's callback does that before calling.
void CatalogueHeader::FillImage(std::shared_ptr<const engine::Texture> image)
{
    engine::RawImage* picture = headerImage.getIfAlive();
    if (!picture)
        return;
    picture->texture = std::move(image);
    picture->color = engine::Color {};
    if (engine::Node* skeleton = imageSkeleton.getIfAlive())
        skeleton->SetActive(false);
}

void CatalogueHeader::SetTitle(const std::string& title)
{
    for (const engine::Handle<engine::Text>& label : titles)
        SetLabel(label, title);
}

void CatalogueHeader::ShowButtons(bool selectSeason, bool openSerie)
{
    if (engine::Node* button = selectSeasonButton.getIfAlive())
        button->SetActive(selectSeason);
    if (engine::Node* button = openSerieGeneralButton.getIfAlive())
        button->SetActive(openSerie);
}

// A label that is unset or destroyed is skipped, so a screen design may leave some out.
void CatalogueHeader::SetLabel(const engine::Handle<engine::Text>& label, std::string text)
{
    if (engine::Text* alive = label.getIfAlive())
        alive->text = std::move(text);
}

} // namespace quorin
