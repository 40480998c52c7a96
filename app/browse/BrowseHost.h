#pragma once

#include "app/records/BaseMediaData.h"
#include "app/records/MediaData.h"
#include "app/records/ProductData.h"
#include "app/records/TVSeriesChapterData.h"
#include "app/records/TVSeriesData.h"

#include "engine/Task.h"

#include <string>
#include <vector>

namespace quorin {

class NetworkController;
class PopUpsController;

// Where the catalogue list was left: its normalised position (1 the start)
// and the rows it held then, against which that position was measured.
struct CatalogueScroll {
    double normalized { 1.0 };
    int rows { 0 };
};

// What the product and media views need from the app's root, which sits
// above them: the network controller, screen navigation, the screens'
// input and the favourites of whoever is logged in. The root installs one
// for as long as it lives.
class BrowseHost {
public:
    virtual ~BrowseHost() = default;

    // Throws std::logic_error while no root is installed.
    static BrowseHost& Current();
    static BrowseHost* TryCurrent();
    static void Install(BrowseHost* host);

    virtual NetworkController& network() = 0;
    virtual PopUpsController& popUps() = 0;
    virtual void ChangeContext(std::string name) = 0;
    // False without a login, without asking the service.
    virtual engine::Task<bool> GetFavourite(std::string product_guid) = 0;
    // Without a login this raises the need-login pop-up and gives false.
    virtual engine::Task<bool> SetFavourite(std::string product_guid, bool isFavourite) = 0;

    // The input of the screens a card or a header opens.
    virtual void SetProductPageProduct(DataSchemes::ProductData product) = 0;
    virtual void SetMediaInfoMedia(DataSchemes::BaseMediaData media) = 0;
    virtual engine::Task<void> SetCatalogueMedia(DataSchemes::BaseMediaData media) = 0;
    virtual void SetMediaTitle(std::string title) = 0;

    // The browsing screens: their input, the manager's back (which closes
    // an overlay first) and the bottom bar an overlay covers.
    virtual DataSchemes::ProductData ProductPageProduct() = 0;
    virtual std::string NoProductsPageTitle() = 0;
    virtual std::string NoProductsPageImageUrl() = 0;
    virtual void Back() = 0;
    virtual void SetBottomBarShown(bool shown) = 0;
    virtual DataSchemes::TVSeriesData SelectSeasonSeries() = 0;
    virtual void SetSelectEpisode(std::vector<DataSchemes::MediaData> chapters, std::string title) = 0;
    virtual std::vector<DataSchemes::MediaData> SelectEpisodeChapters() = 0;
    virtual std::string SelectEpisodeTitle() = 0;
    // The episode's timeline from its start, browsed by hand.
    virtual void OpenEpisodeTimeline(DataSchemes::TVSeriesChapterData episode) = 0;

    // The media info page's media and the title the screens show for it.
    virtual DataSchemes::BaseMediaData MediaInfoMedia() = 0;
    virtual std::string MediaTitle() = 0;
    // The catalogue's media, never an episode; pending while an opener
    // still looks up an episode's series.
    virtual DataSchemes::BaseMediaData CatalogueMedia() = 0;
    virtual bool CatalogueMediaPending() = 0;
    virtual CatalogueScroll CatalogueScrollPosition() = 0;
    virtual void SaveCatalogueScrollPosition(CatalogueScroll scroll) = 0;
    virtual void SetNoProductsPage(std::string title, std::string imageUrl) = 0;
    virtual void SetSelectSeasonSeries(DataSchemes::TVSeriesData series) = 0;
};

} // namespace quorin
