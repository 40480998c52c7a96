#pragma once

#include "app/browse/CatalogueHeader.h"
#include "app/browse/ProductCardList.h"
#include "app/browse/SeasonItem.h"
#include "app/records/BaseMediaData.h"
#include "app/records/MediaData.h"
#include "app/records/ProductData.h"
#include "app/search/MediaCardList.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/Template.h"

#include <vector>

namespace quorin {

// The page of one film, series or episode, opened above the current
// screen: the media header, its most seen products, for a series (or an
// episode's series) a button per season (season_1, season_2, ...) and the
// first season's episodes, and the way to the whole catalogue.
class MediaInfoAccess final : public engine::Component {
public:
    static constexpr int productsPageSize = 8;

    void FillLists();
    // The catalogue of this media (an episode's: its series').
    void OpenCatalogue();
    // Through the application manager, which closes the page it opened.
    void Back();

    const DataSchemes::BaseMediaData& media() const { return _genericData; }
    const std::vector<engine::Handle<SeasonItem>>& seasons() const { return _seasons; }
    bool listsShown() const { return _listsShown; }

    // Set by the screen design.
    engine::Handle<CatalogueHeader> header;
    engine::Handle<ProductCardList> mostProductsList;
    engine::Handle<MediaCardList> episodes;
    // The episodes' heading, left out for a film.
    engine::Handle<engine::Node> episodesHeading;
    engine::Handle<engine::Node> seasonsList;
    engine::Handle<engine::Node> seasonsContent;
    engine::Template seasonItemTemplate;

protected:
    void OnEnable() override;

private:
    static engine::Task<void> FetchLists(engine::Handle<MediaInfoAccess> page);
    static engine::Task<void> FillSeasons(
        engine::Handle<MediaInfoAccess> page, DataSchemes::BaseMediaData media);
    void AddSeasons(const DataSchemes::TVSeriesData& series);
    void ShowLists(bool shown);
    engine::Routine EnableListsAgain();

    DataSchemes::BaseMediaData _genericData {};
    std::vector<DataSchemes::MediaData> _chapters;
    bool _hasChapters { false };
    std::vector<DataSchemes::ProductData> _productListData;
    std::vector<engine::Handle<SeasonItem>> _seasons;
    bool _listsShown { false };
};

} // namespace quorin
