#pragma once

#include "app/records/BaseMediaData.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace quorin {

// The header above a media's products (timeline, catalogue, media info):
// its picture, title, year, running time or seasons and description, and,
// by kind, the button to pick a season or to open the whole series.
// Filling it makes the media the one the media info page shows.
class CatalogueHeader final : public engine::Component {
public:
    // By the record's kind; a media of no kind fills nothing.
    void Fill(const DataSchemes::BaseMediaData& genericData, const std::string& title);
    void Fill(const DataSchemes::FilmData& filmData);
    void Fill(const DataSchemes::TVSeriesData& serieData) { CompleteFill(serieData); }
    // Started, not awaited: the series of the episode is fetched first.
    void Fill(const DataSchemes::TVSeriesChapterData& serieData, const std::string& title);
    // Started, not awaited: the seasons' word is fetched first.
    void CompleteFill(const DataSchemes::TVSeriesData& serieData);
    void LoadImage(std::string img_url);
    void FillImage(std::shared_ptr<const engine::Texture> image);
    void SetTitle(const std::string& title);

    // Set by the screen design; the buttons are optional.
    engine::Handle<engine::RawImage> headerImage;
    engine::Handle<engine::Node> imageSkeleton;
    std::vector<engine::Handle<engine::Text>> titles;
    engine::Handle<engine::Text> duration;
    engine::Handle<engine::Text> year;
    engine::Handle<engine::Text> description;
    engine::Handle<engine::Node> openSerieGeneralButton;
    engine::Handle<engine::Node> selectSeasonButton;

    // Text IDs of the seasons' word, one season and several.
    static constexpr int oneSeasonText = 143;
    static constexpr int seasonsText = 151;

private:
    static engine::Task<void> FillSeries(engine::Handle<CatalogueHeader> header, DataSchemes::TVSeriesData series);
    static engine::Task<void> FillEpisode(
        engine::Handle<CatalogueHeader> header, DataSchemes::TVSeriesChapterData episode, std::string title);
    void ShowButtons(bool selectSeason, bool openSerie);
    void SetLabel(const engine::Handle<engine::Text>& label, std::string text);

    // Counts the fills, so that a late answer for an earlier media is dropped.
    int _fill { 0 };
};

} // namespace quorin
