#pragma once

#include "app/accounts/AccountsHost.h"
#include "app/base/Navigation.h"
#include "app/browse/BrowseHost.h"
#include "app/dev/DevHost.h"
#include "app/l10n/L10nHost.h"
#include "app/search/SearchHost.h"
#include "app/timeline/TimelineHost.h"
#include "app/ui/popups/PopUpsHost.h"
#include "app/ui/widgets/WidgetsHost.h"

namespace quorin {

class QuorinManager;

// The root's side of what the subsystems below it ask of it: installed by
// the application manager for as long as it lives.
class SubsystemHosts final : public Navigation,
                             public BrowseHost,
                             public TimelineHost,
                             public AccountsHost,
                             public L10nHost,
                             public PopUpsHost,
                             public SearchHost,
                             public WidgetsHost,
                             public DevHost {
public:
    explicit SubsystemHosts(QuorinManager& manager);
    ~SubsystemHosts() override;
    SubsystemHosts(const SubsystemHosts&) = delete;
    SubsystemHosts& operator=(const SubsystemHosts&) = delete;

    NetworkController& network() override;
    PopUpsController& popUps() override;
    void ChangeContext(std::string name) override;
    engine::Task<bool> GetFavourite(std::string product_guid) override;
    engine::Task<bool> SetFavourite(std::string product_guid, bool isFavourite) override;
    void SetProductPageProduct(DataSchemes::ProductData product) override;
    void SetMediaInfoMedia(DataSchemes::BaseMediaData media) override;
    engine::Task<void> SetCatalogueMedia(DataSchemes::BaseMediaData media) override;
    void SetMediaTitle(std::string title) override;
    DataSchemes::ProductData ProductPageProduct() override;
    std::string NoProductsPageTitle() override;
    std::string NoProductsPageImageUrl() override;
    void Back() override;
    void SetBottomBarShown(bool shown) override;
    DataSchemes::TVSeriesData SelectSeasonSeries() override;
    void SetSelectEpisode(std::vector<DataSchemes::MediaData> chapters, std::string title) override;
    std::vector<DataSchemes::MediaData> SelectEpisodeChapters() override;
    std::string SelectEpisodeTitle() override;
    void OpenEpisodeTimeline(DataSchemes::TVSeriesChapterData episode) override;
    DataSchemes::BaseMediaData MediaInfoMedia() override;
    std::string MediaTitle() override;
    DataSchemes::BaseMediaData CatalogueMedia() override;
    bool CatalogueMediaPending() override;
    CatalogueScroll CatalogueScrollPosition() override;
    void SaveCatalogueScrollPosition(CatalogueScroll scroll) override;

    TimelineFields& timeline() override;
    SearchEngine* searchEngine() override;
    void SetNoProductsPage(std::string title, std::string imageUrl) override;
    void SetSelectSeasonSeries(DataSchemes::TVSeriesData series) override;

    ProfileController& profile() override;
    engine::Task<std::string> GetText(int textId) override;
    void TrackAction(AccountAction action) override;

    Context* CurrentContext() override;
    ChangeContextSubject* ContextBroadcast() override;

    void SetBottomBar(BottomBarController& bar) override;

    void SetSearchEngine(SearchEngine& searchEngine) override;
    const engine::Template& mediaCardTemplate() override;
    void OpenCardTimeline(
        DataSchemes::MediaData media, DataSchemes::BaseMediaData details, float time) override;
    void OpenRecognisedTimeline(DataSchemes::BaseMediaData media, float time) override;
    void MoveTimelineTo(float time) override;

    void SetPreProduction(bool preProduction) override;
    bool IsPreProduction() override;
    void SetShowTime(bool shown) override;
    bool IsShowTime() override;
    void ClearUserData() override;

private:
    QuorinManager& m_manager;
};

} // namespace quorin
