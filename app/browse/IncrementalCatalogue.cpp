/*
 * Shows the products of one film or series as an endless list of two-card rows. Awake spawns the
 * reading of the media, and its guid releases the routine that initialises the list. From then on
 * LateUpdate drives the work: it tracks the last visible row, restores a saved position and starts
 * the next page, whose products AddToList pairs into rows. Rows hold guids, and FillRow fetches
 * the products when a row comes into view. OnDisable saves the position and cleans the list;
 * m_generation and m_shownItem let answers that arrive late be recognised.
 */
#include "app/browse/IncrementalCatalogue.h"

#include "app/api/NetworkController.h"
#include "app/browse/BrowseHost.h"
#include "app/browse/CatalogueHeader.h"
#include "app/browse/CatalogueRow.h"
#include "app/net/Cache.h"

#include "engine/Delay.h"
#include "engine/EndOfFrame.h"
#include "engine/Log.h"
#include "engine/Spawn.h"
#include "engine/WaitUntil.h"

#include <algorithm>
#include <chrono>
#include <variant>

namespace quorin {
namespace {

using namespace std::chrono_literals;

// The list counts as at its start from here up (normalised, 1 the start).
constexpr float atStartPosition = 0.985f;
// How often a fetch looks whether the media has been read.
constexpr auto mediaPollInterval = 10ms;

// The catalogue that the static SetCanClean reaches: the first one to wake takes the place and
// gives it up in OnDestroy.
engine::Handle<IncrementalCatalogue> liveCatalogue;

} // namespace

engine::Task<std::vector<DataSchemes::ProductData>> CatalogueItemModel::GetData() const
{
    NetworkController& network = BrowseHost::Current().network();
    // Copied before the first wait, so that nothing of the row model is read once the coroutine
    // has been suspended.
    const std::string right = product_guid_right;
    std::vector<DataSchemes::ProductData> products;
    products.push_back(co_await network.GetProduct(product_guid_left));
    if (!right.empty())
        products.push_back(co_await network.GetProduct(right));
    co_return products;
}

// Pairs neighbours in the order received: five products give the rows 0 and 1, 2 and 3, and 4
// alone with an empty right guid, for which GetData asks for one product.
std::vector<CatalogueItemModel> IncrementalCatalogue::AddToList(
    const std::vector<DataSchemes::ProductData>& products)
{
    std::vector<CatalogueItemModel> rows;
    for (std::size_t i = 0; i < products.size(); i += 2) {
        CatalogueItemModel row;
        row.product_guid_left = products[i].guid.value_or("");
        if (i + 1 == products.size()) {
            rows.push_back(std::move(row));
            break;
        }
        row.product_guid_right = products[i + 1].guid.value_or("");
        if (!row.product_guid_right.empty())
            rows.push_back(std::move(row));
    }
    return rows;
}

// False spares the list the next Clean and no more, since Clean sets the flag back to true when it
// skips.
void IncrementalCatalogue::SetCanClean(bool canClean)
{
    if (IncrementalCatalogue* list = liveCatalogue.getIfAlive())
        list->canClean = canClean;
}

void IncrementalCatalogue::Awake()
{
    RecyclingList::Awake();
    if (!liveCatalogue.alive())
        liveCatalogue = *this;
    SetMediaGUID();
}

void IncrementalCatalogue::SetMediaGUID()
{
    engine::Spawn(ReadMedia(*this));
}

// An opener that gave an episode is still looking up its series: the
// media is read once it has.
engine::Task<void> IncrementalCatalogue::ReadMedia(engine::Handle<IncrementalCatalogue> list)
{
    BrowseHost& host = BrowseHost::Current();
    while (host.CatalogueMediaPending())
        co_await engine::Delay { mediaPollInterval };
    DataSchemes::BaseMediaData media = host.CatalogueMedia();
    // The catalogue lists films and series, so an episode is replaced by the series it belongs to.
    if (const auto* episode = std::get_if<DataSchemes::TVSeriesChapterData>(&media)) {
        const DataSchemes::TVSeriesChapterData chapter = *episode;
        media = co_await host.network().GetTVSerieFromChapter(chapter);
    }
    list->UseMedia(media);
}

// Setting Params.media_guid is what lets InitializeOnEnable and a waiting fetch go on. A media
// that is neither film nor series leaves Params as they were, and a layout without a header still
// gets its parameters.
void IncrementalCatalogue::UseMedia(const DataSchemes::BaseMediaData& media)
{
    media_data = media;
    CatalogueHeader* shown = header.getIfAlive();
    if (const auto* film = std::get_if<DataSchemes::FilmData>(&media)) {
        Params.bg_img = film->bg_icon_url.value_or("");
        Params.media_guid = film->guid.value_or("");
        Params.media_type = 0;
        Params.title = film->title.value_or("");
        if (shown)
            shown->Fill(media, Params.title);
    } else if (const auto* series = std::get_if<DataSchemes::TVSeriesData>(&media)) {
        Params.bg_img = series->bg_icon_url.value_or("");
        Params.media_guid = series->guid.value_or("");
        Params.media_type = -1;
        Params.title = series->title.value_or("");
        if (shown)
            shown->Fill(media, Params.title);
        BrowseHost::Current().SetSelectSeasonSeries(*series);
    }
}

void IncrementalCatalogue::Start()
{
    RecyclingList::Start();
    // Created before the routine starts, because pages are inserted into Data once the list is
    // running.
    Data = std::make_unique<engine::ListData<CatalogueItemModel>>(*this);
    _started = true;
    m_initializeRoutine = StartRoutine(InitializeOnEnable());
}

void IncrementalCatalogue::OnEnable()
{
    RecyclingList::OnEnable();
    // An OnEnable that comes before Start is left to Start, which creates Data and starts the same
    // routine itself.
    if (_started)
        m_initializeRoutine = StartRoutine(InitializeOnEnable());
}

engine::Routine IncrementalCatalogue::InitializeOnEnable()
{
    while (Params.media_guid.empty()) {
        engine::LogInfo("waiting guid");
        co_await engine::EndOfFrame {};
    }
    // A list that was initialised before and is merely shown again needs nothing here; LateUpdate
    // refills it.
    if (!IsInitialized())
        Initialize();
}

void IncrementalCatalogue::Initialize()
{
    // When InitializeOnEnable calls this, the routine stopped is the caller itself, which has
    // nothing left to do after the call. The member is then free to hold InitializeList.
    StopRoutine(m_initializeRoutine);
    m_initializeRoutine = StartRoutine(InitializeList());
}

engine::Routine IncrementalCatalogue::InitializeList()
{
    if (IsInitialized())
        co_return;
    // Rows still on screen have to be gone before Init runs, so this waits frame by frame until
    // none is visible.
    while (VisibleItemsCount() > 0)
        co_await engine::EndOfFrame {};
    Init();
    co_await engine::WaitUntil { [this] { return IsInitialized(); } };
    const CatalogueScroll saved = BrowseHost::Current().CatalogueScrollPosition();
    // A position of 1 is the start, where a fresh list stands anyway, so there is nothing to
    // restore. The row count is kept along with the position, because the same fraction means
    // another row in a list of another length.
    if (saved.rows > 0 && saved.normalized < 1.0) {
        m_restorePosition = saved.normalized;
        m_restoreRows = saved.rows;
    }
}

void IncrementalCatalogue::LateUpdate()
{
    RecyclingList::LateUpdate();
    if (!IsInitialized() || !Data)
        return;
    const float position = GetNormalizedPosition();
    if (position >= atStartPosition && velocityAlongAxis() < 0 && !isDraggingFromTop)
        OnDragToStart.Invoke();
    // Has to run before the check for the next page, which reads currentIndex.
    FollowVisibleRows();
    RestorePosition();
    if (_Fetching || _LoadedAll)
        return;
    // With 20 rows and a preFetchedItemsCount of 10, the next page starts once row 8 is the last
    // visible one, as 8 + 10 reaches 18. An empty list meets the condition at once, 0 + 10 against
    // -2, and that is how the first page gets asked for.
    const bool nearTheEnd = currentIndex + Params.preFetchedItemsCount >= Data->Count() - 2;
    // Loads page after page without any scrolling until the saved number of rows is back: with 40
    // saved and 25 loaded, the next page is due wherever the list stands.
    const bool restoring = m_restorePosition && Data->Count() < m_restoreRows;
    if (nearTheEnd || restoring)
        StartPreFetching(Params.preFetchedItemsCount);
}

void IncrementalCatalogue::FollowVisibleRows()
{
    // The highest index among the visible holders, as their order need not follow the rows; it
    // falls back to 0 while nothing is visible.
    int last = 0;
    for (int i = 0; i < VisibleItemsCount(); ++i)
        if (const CatalogueViewsHolder* holder = GetItemViewsHolder(i))
            last = std::max(last, holder->itemIndex);
    currentIndex = last;
}

// The saved position is measured against as many rows as there were; it
// is applied once they are back (or the list has no more).
void IncrementalCatalogue::RestorePosition()
{
    if (!m_restorePosition || (Data->Count() < m_restoreRows && !_LoadedAll))
        return;
    SetNormalizedPosition(static_cast<float>(*m_restorePosition));
    m_restorePosition.reset();
}

void IncrementalCatalogue::StartPreFetching(int)
{
    // Set before the spawn, so that the next LateUpdate does not ask for the same stretch again
    // while this page is on its way.
    _Fetching = true;
    StartedFetching.Invoke();
    engine::Spawn(FetchItemModelsFromServer(*this));
}

// A failed page ends here without a call back: the list keeps what it has
// and asks for nothing more while the screen stays open.
engine::Task<void> IncrementalCatalogue::FetchItemModelsFromServer(engine::Handle<IncrementalCatalogue> list)
{
    if (list->_LoadedAll)
        co_return;
    // The list may ask for its first page before ReadMedia is done, and without the media neither
    // the guid nor the right query is known.
    while (DataSchemes::IsEmpty(list->media_data) || list->Params.media_guid.empty())
        co_await engine::Delay { mediaPollInterval };
    const int generation = list->m_generation;
    auto rows = co_await GetProductsModelsFromServer(list, list->Params.preFetchedItemsCount);
    // A page asked for before the list was cleaned belongs to no list now.
    if (list->m_generation != generation)
        co_return;
    if (!rows) {
        list->OpenNoProductsPage();
        co_return;
    }
    list->OnPreFetchingFinished(std::move(rows));
}

engine::Task<std::optional<std::vector<CatalogueItemModel>>>
IncrementalCatalogue::GetProductsModelsFromServer(
    engine::Handle<IncrementalCatalogue> list, int productsByPage)
{
    // The number is taken and advanced before the wait, so each request gets its own page; Clean
    // sets it back to 0.
    const int page = list->_page++;
    const std::string guid = list->Params.media_guid;
    NetworkController& network = BrowseHost::Current().network();
    NetworkController::List<DataSchemes::ProductData> products;
    if (std::holds_alternative<DataSchemes::FilmData>(list->media_data))
        products = co_await network.GetMostSeenProducts(guid, page, productsByPage);
    else
        products = co_await network.GetMostTVSerieSeenProducts(guid, page, productsByPage);
    const std::vector<DataSchemes::ProductData> received
        = products ? std::move(*products) : std::vector<DataSchemes::ProductData> {};
    std::vector<CatalogueItemModel> rows = AddToList(received);
    // Counts products, not rows: 9 received of 10 asked for make five rows, as ten would, yet they
    // mark the end of the list.
    if (static_cast<int>(received.size()) < productsByPage)
        list->_LoadedAll = true;
    // No value stands for a media without any rows and opens the no-products page. An empty later
    // page is an ordinary end of the list and returns an empty vector instead.
    if (rows.empty() && page == 0)
        co_return std::nullopt;
    co_return rows;
}

// Nothing to list: the no-products page says so, and the response cache,
// which may have kept an empty answer, stays off until the app ends.
void IncrementalCatalogue::OpenNoProductsPage()
{
    BrowseHost& host = BrowseHost::Current();
    // Title and picture are handed over before the context changes, so the page has them when it
    // opens.
    host.SetNoProductsPage(Params.title, Params.bg_img);
    host.ChangeContext("NoProductsPage");
    Cache& cache = Cache::Instance();
    cache.SetEnabled(false);
    cache.ClearSoft();
    engine::LogInfo("Cache disabled in this session.");
}

void IncrementalCatalogue::OnPreFetchingFinished(std::optional<std::vector<CatalogueItemModel>> rows)
{
    if (!rows)
        return;
    if (!rows->empty())
        Data->InsertItemsAtEnd(std::move(*rows));
    // Reached for an empty page as well: the fetch is over, and the loading sign and the listeners
    // of EndedFetching have to learn of it.
    _Fetching = false;
    if (engine::Node* shown = loading.getIfAlive())
        shown->SetActive(false);
    EndedFetching.Invoke();
}

void IncrementalCatalogue::UpdateCapacity(int newCapacity)
{
    Params.totalCapacity = newCapacity;
    // Cuts from the end: going from 50 rows to a capacity of 30 removes 20 rows starting at index
    // 30.
    if (Data && Data->Count() > newCapacity)
        Data->RemoveItems(newCapacity, Data->Count() - newCapacity);
}

void IncrementalCatalogue::Clean()
{
    // A skipped Clean leaves rows, page number and generation untouched, so the list carries on
    // where it was and a page under way is still accepted.
    if (!canClean) {
        canClean = true;
        return;
    }
    // Makes FetchItemModelsFromServer drop the rows of a page still under way, which would
    // otherwise be appended to the emptied list.
    ++m_generation;
    currentIndex = 0;
    _page = 0;
    // Emptying the data recycles every row the list shows.
    if (Data)
        Data->Clear();
    _Fetching = false;
    _LoadedAll = false;
    // A FillRow still waiting finds no entry for its holder and stops.
    m_shownItem.clear();
}

void IncrementalCatalogue::OnBeginDrag(const engine::PointerEvent& event)
{
    RecyclingList::OnBeginDrag(event);
    if (GetNormalizedPosition() >= 1) {
        // Holds until OnEndDrag and keeps LateUpdate from raising OnDragToStart during a drag that
        // began at the start of the list.
        isDraggingFromTop = true;
        OnDragFromStart.Invoke();
    }
}

void IncrementalCatalogue::OnEndDrag(const engine::PointerEvent& event)
{
    RecyclingList::OnEndDrag(event);
    isDraggingFromTop = false;
}

void IncrementalCatalogue::SavePosition()
{
    // While a restore is pending the list stands at some interim place; saving that would
    // overwrite the position the user is to come back to.
    if (!IsInitialized() || !Data || m_restorePosition)
        return;
    BrowseHost* host = BrowseHost::TryCurrent();
    if (host)
        host->SaveCatalogueScrollPosition({ GetNormalizedPosition(), Data->Count() });
}

// The position is saved before the rows go: cleaning first would leave
// only the start of an empty list to come back to.
void IncrementalCatalogue::OnDisable()
{
    SavePosition();
    RecyclingList::OnDisable();
    Clean();
}

void IncrementalCatalogue::OnDestroy()
{
    RecyclingList::OnDestroy();
    // Another catalogue may hold the place, so it is cleared by its owner alone.
    if (liveCatalogue.getIfAlive() == this)
        liveCatalogue = {};
}

std::unique_ptr<CatalogueViewsHolder> IncrementalCatalogue::CreateViewsHolder(int itemIndex)
{
    return MakeHolderFromTemplate(itemIndex);
}

void IncrementalCatalogue::UpdateViewsHolder(CatalogueViewsHolder& holder)
{
    // Recorded before the spawn, because FillRow compares against this entry when its products
    // arrive.
    m_shownItem[holder.root.getIfAlive()] = holder.itemIndex;
    engine::Spawn(FillRow(*this, holder.root, holder.itemIndex));
}

engine::Task<void> IncrementalCatalogue::FillRow(
    engine::Handle<IncrementalCatalogue> list, engine::Handle<engine::Node> root, int itemIndex)
{
    if (!list->Data || itemIndex < 0 || itemIndex >= list->Data->Count() || !root.alive())
        co_return;
    // A copy, as Data may be cleared or cut while the products are on their way.
    const CatalogueItemModel model = (*list->Data)[itemIndex];
    auto request = model.GetData();
    const std::vector<DataSchemes::ProductData> products = co_await std::move(request);
    // A recycled holder may show another row by now.
    const auto shown = list->m_shownItem.find(root.getIfAlive());
    // If a holder filled for row 3 has moved on to row 9, the map says 9 and the answer for row 3
    // is dropped; row 9 has a request of its own.
    if (!root.alive() || shown == list->m_shownItem.end() || shown->second != itemIndex)
        co_return;
    if (CatalogueRow* row = root->GetComponent<CatalogueRow>())
        row->Fill(products);
}

} // namespace quorin
