#include "app/core/SubsystemHosts.h"

#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"
#include "app/base/ChangeContextSubject.h"
#include "app/base/PopUpsController.h"
#include "app/core/ContextsController.h"
#include "app/core/QuorinManager.h"
#include "app/core/QuorinManagerAccess.h"
#include "app/core/contexts/Catalogue.h"
#include "app/core/contexts/DebugZunel.h"
#include "app/core/contexts/MediaInfo.h"
#include "app/core/contexts/NoProductsPage.h"
#include "app/core/contexts/ProductPage.h"
#include "app/core/contexts/SelectEpisode.h"
#include "app/core/contexts/SelectSeason.h"
#include "app/core/contexts/Timeline.h"
#include "app/l10n/TranslationManager.h"
#include "app/records/MediaType.h"
#include "app/search/SearchEngine.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"
#include "app/ui/widgets/BottomBarController.h"

namespace quorin {

SubsystemHosts::SubsystemHosts(QuorinManager& manager)
    : m_manager(manager)
{
    Navigation::Install(this);
    BrowseHost::Install(this);
    TimelineHost::Install(this);
    AccountsHost::Install(this);
    L10nHost::Install(this);
    PopUpsHost::Install(this);
    WidgetsHost::Install(this);
    SearchHost::Install(this);
    DevHost::Install(this);
}

SubsystemHosts::~SubsystemHosts()
{
    if (BrowseHost::TryCurrent() == this)
        BrowseHost::Install(nullptr);
    if (TimelineHost::TryCurrent() == this)
        TimelineHost::Install(nullptr);
    if (AccountsHost::TryCurrent() == this)
        AccountsHost::Install(nullptr);
    Navigation::Uninstall(this);
    L10nHost::Uninstall(this);
    PopUpsHost::Uninstall(this);
    WidgetsHost::Uninstall(this);
    SearchHost::Uninstall(this);
    if (DevHost::TryCurrent() == this)
        DevHost::Install(nullptr);
}

void SubsystemHosts::SetPreProduction(bool preProduction)
{
    m_manager.contexts_controller->GetContext<DebugZunel>("Debug").currentState
        = preProduction ? DebugZunel::DebugState::Pre : DebugZunel::DebugState::Pro;
}

bool SubsystemHosts::IsPreProduction()
{
    return m_manager.contexts_controller->GetContext<DebugZunel>("Debug").currentState
        == DebugZunel::DebugState::Pre;
}

void SubsystemHosts::SetShowTime(bool shown)
{
    m_manager.contexts_controller->GetContext<DebugZunel>("Debug").showTime = shown;
}

bool SubsystemHosts::IsShowTime()
{
    return m_manager.contexts_controller->GetContext<DebugZunel>("Debug").showTime;
}

void SubsystemHosts::ClearUserData()
{
    m_manager.ClearUserData();
}

ProfileController& SubsystemHosts::profile()
{
    return *m_manager.profile_controller;
}

engine::Task<std::string> SubsystemHosts::GetText(int textId)
{
    return TranslationManager::GetTextAsync(textId);
}

void SubsystemHosts::TrackAction(AccountAction action)
{
    using Type = GoogleAnalyticsEvent::actionType;
    GoogleAnalyticsAccess::trackEvent(
        action == AccountAction::ProfileCreated ? Type::ACTION_USER_PROFILE_CREATED : Type::ACTION_USER_PROFILE_LOGIN);
}

NetworkController& SubsystemHosts::network()
{
    return *m_manager.network_controller;
}

PopUpsController& SubsystemHosts::popUps()
{
    return *m_manager.popUps_controller;
}

void SubsystemHosts::ChangeContext(std::string name)
{
    m_manager.ChangeContext(std::move(name));
}

engine::Task<bool> SubsystemHosts::GetFavourite(std::string product_guid)
{
    return m_manager.GetFavourite(std::move(product_guid));
}

engine::Task<bool> SubsystemHosts::SetFavourite(std::string product_guid, bool isFavourite)
{
    return m_manager.SetFavourite(std::move(product_guid), isFavourite);
}

void SubsystemHosts::SetProductPageProduct(DataSchemes::ProductData product)
{
    m_manager.contexts_controller->GetContext<ProductPage>("ProductPage").productData = std::move(product);
}

void SubsystemHosts::SetMediaInfoMedia(DataSchemes::BaseMediaData media)
{
    m_manager.contexts_controller->GetContext<MediaInfo>("MediaInfo").genericData = std::move(media);
}

engine::Task<void> SubsystemHosts::SetCatalogueMedia(DataSchemes::BaseMediaData media)
{
    return m_manager.contexts_controller->GetContext<Catalogue>("Catalogue").SetMediaData(std::move(media));
}

void SubsystemHosts::SetMediaTitle(std::string title)
{
    m_manager.contexts_controller->setMediaTitle(std::move(title));
}

DataSchemes::ProductData SubsystemHosts::ProductPageProduct()
{
    return m_manager.contexts_controller->GetContext<ProductPage>("ProductPage").productData;
}

std::string SubsystemHosts::NoProductsPageTitle()
{
    return m_manager.contexts_controller->GetContext<NoProductsPage>("NoProductsPage").title;
}

std::string SubsystemHosts::NoProductsPageImageUrl()
{
    return m_manager.contexts_controller->GetContext<NoProductsPage>("NoProductsPage").imageUrl;
}

void SubsystemHosts::Back()
{
    m_manager.Back();
}

void SubsystemHosts::SetBottomBarShown(bool shown)
{
    BottomBarController* bar = m_manager.bottom_bar.getIfAlive();
    if (!bar)
        return;
    if (shown)
        bar->Display();
    else
        bar->Hide();
}

DataSchemes::TVSeriesData SubsystemHosts::SelectSeasonSeries()
{
    return m_manager.contexts_controller->GetContext<SelectSeason>("SelectSeason").tvSerieData;
}

void SubsystemHosts::SetSelectEpisode(std::vector<DataSchemes::MediaData> chapters, std::string title)
{
    auto& page = m_manager.contexts_controller->GetContext<SelectEpisode>("SelectEpisode");
    page.chaptersList = std::move(chapters);
    page.title = std::move(title);
}

std::vector<DataSchemes::MediaData> SubsystemHosts::SelectEpisodeChapters()
{
    return m_manager.contexts_controller->GetContext<SelectEpisode>("SelectEpisode").chaptersList;
}

std::string SubsystemHosts::SelectEpisodeTitle()
{
    return m_manager.contexts_controller->GetContext<SelectEpisode>("SelectEpisode").title;
}

void SubsystemHosts::OpenEpisodeTimeline(DataSchemes::TVSeriesChapterData episode)
{
    auto& fields = timeline();
    fields.mediaGUID = episode.guid.value_or("");
    fields.mediaType = DataSchemes::MediaType::EPISODE;
    fields.timelineByTime = false;
    fields.timelineTime = 0;
    fields.genericMediaData = episode;
    SetMediaInfoMedia(episode);
    m_manager.ChangeContext("Timeline");
}

DataSchemes::BaseMediaData SubsystemHosts::MediaInfoMedia()
{
    return m_manager.contexts_controller->GetContext<MediaInfo>("MediaInfo").genericData;
}

std::string SubsystemHosts::MediaTitle()
{
    return m_manager.contexts_controller->getMediaTitle();
}

DataSchemes::BaseMediaData SubsystemHosts::CatalogueMedia()
{
    return m_manager.contexts_controller->GetContext<Catalogue>("Catalogue").genericMediaData;
}

bool SubsystemHosts::CatalogueMediaPending()
{
    return m_manager.contexts_controller->GetContext<Catalogue>("Catalogue").mediaPending();
}

CatalogueScroll SubsystemHosts::CatalogueScrollPosition()
{
    const auto& catalogue = m_manager.contexts_controller->GetContext<Catalogue>("Catalogue");
    return { catalogue.currentNormalizedScrollValue, catalogue.currentRowsCount };
}

void SubsystemHosts::SaveCatalogueScrollPosition(CatalogueScroll scroll)
{
    auto& catalogue = m_manager.contexts_controller->GetContext<Catalogue>("Catalogue");
    catalogue.currentNormalizedScrollValue = scroll.normalized;
    catalogue.currentRowsCount = scroll.rows;
}

TimelineFields& SubsystemHosts::timeline()
{
    return m_manager.contexts_controller->GetContext<Timeline>("Timeline");
}

SearchEngine* SubsystemHosts::searchEngine()
{
    return m_manager.search_engine.getIfAlive();
}

void SubsystemHosts::SetNoProductsPage(std::string title, std::string imageUrl)
{
    auto& page = m_manager.contexts_controller->GetContext<NoProductsPage>("NoProductsPage");
    page.title = std::move(title);
    page.imageUrl = std::move(imageUrl);
}

void SubsystemHosts::SetSelectSeasonSeries(DataSchemes::TVSeriesData series)
{
    m_manager.contexts_controller->GetContext<SelectSeason>("SelectSeason").tvSerieData = std::move(series);
}

Context* SubsystemHosts::CurrentContext()
{
    return m_manager.contexts_controller->GetCurrent();
}

ChangeContextSubject* SubsystemHosts::ContextBroadcast()
{
    QuorinManagerAccess* access = m_manager.access.getIfAlive();
    return access ? access->changeContextSubject.getIfAlive() : nullptr;
}

void SubsystemHosts::SetBottomBar(BottomBarController& bar)
{
    m_manager.bottom_bar = &bar;
}

void SubsystemHosts::SetSearchEngine(SearchEngine& searchEngine)
{
    m_manager.search_engine = &searchEngine;
}

const engine::Template& SubsystemHosts::mediaCardTemplate()
{
    return m_manager.access->mediaCardTemplate;
}

void SubsystemHosts::OpenCardTimeline(
    DataSchemes::MediaData media, DataSchemes::BaseMediaData details, float time)
{
    auto& fields = timeline();
    fields.mediaGUID = media.guid.value_or("");
    fields.mediaType = media.media_type;
    fields.timelineByTime = time > 0;
    fields.timelineTime = time;
    fields.genericMediaData = details;
    SetMediaInfoMedia(std::move(details));
    m_manager.ChangeContext("Timeline");
}

void SubsystemHosts::OpenRecognisedTimeline(DataSchemes::BaseMediaData media, float time)
{
    auto& fields = timeline();
    fields.genericMediaData = std::move(media);
    fields.SetTime(time);
    m_manager.ChangeContext("Timeline");
}

void SubsystemHosts::MoveTimelineTo(float time)
{
    auto& fields = timeline();
    fields.SetTime(time);
    fields.SetTimeInmediatly(time);
}

} // namespace quorin
