/*
 * Feeds a recycled list of product cards page by page from the server. Start takes the media from
 * the shared timeline context and begins the first fetch once the list has no visible items; after
 * that LateUpdate asks for the next page whenever no fetch runs and _LoadedAll is unset. Arriving
 * models go into Data, and each holder the list hands over is filled by a task of its own.
 * currentIndex ties the parts together: the highlight, the neighbour lookups and the jump to a
 * time all use it. Work that waits on the server runs in static tasks that hold a handle to the
 * list.
 */
#include "app/timeline/IncrementalTimeline.h"

#include "app/api/NetworkController.h"
#include "app/browse/BrowseHost.h"
#include "app/browse/CatalogueHeader.h"
#include "app/browse/ProductCard.h"
#include "app/timeline/TimelineFields.h"
#include "app/timeline/TimelineHost.h"
#include "app/timeline/TimelineTime.h"
#include "app/ui/widgets/RendererExtensions.h"

#include "engine/Delay.h"
#include "engine/EndOfFrame.h"
#include "engine/Log.h"
#include "engine/Spawn.h"
#include "engine/WaitSeconds.h"
#include "engine/WaitUntil.h"

#include <chrono>
#include <variant>

namespace quorin {
namespace {

using namespace std::chrono_literals;

// The list counts as at its start from here up (normalised, 1 the start).
constexpr float atStartPosition = 0.985f;
// How long the loading circle turns before the skeleton takes its place.
constexpr double loadingCircleSeconds = 2;

} // namespace

void IncrementalTimeline::Start()
{
    _timeline = &TimelineHost::Current().timeline();
    Data = std::make_unique<engine::ListData<ProductTimelineModel>>(*this);
    // Comes before Initialize, because the first fetch sends the media_guid set here.
    SetMediaGUID();
    Initialize();
    StartRoutine(WaitAndQuitLoading());
}

void IncrementalTimeline::Initialize()
{
    // Drops a wait still pending from an earlier call, so that two routines do not both reach
    // Init.
    StopRoutine(m_initializeRoutine);
    m_initializeRoutine = StartRoutine(SaveInitialize());
}

// Tries again each frame while old items are still visible, and calls Init once there are none. A
// list that is already initialised is left as it is.
engine::Routine IncrementalTimeline::SaveInitialize()
{
    while (!IsInitialized()) {
        if (VisibleItemsCount() == 0) {
            Init();
            co_await engine::WaitUntil { [this] { return IsInitialized(); } };
            co_return;
        }
        co_await engine::EndOfFrame {};
    }
}

// A film brings its own title. An episode's title needs the series name from the server, so
// SetMediaFromContext fills in title and header later. With any other kind of media, Params keep
// their values and the context receives the media_guid they already hold.
void IncrementalTimeline::SetMediaGUID()
{
    const DataSchemes::BaseMediaData& media = _timeline->genericMediaData;
    if (const auto* film = std::get_if<DataSchemes::FilmData>(&media)) {
        Params.bg_img = film->bg_icon_url.value_or("");
        Params.media_guid = film->guid.value_or("");
        Params.media_type = 0;
        Params.title = film->title.value_or("");
        duration_value = film->duration;
        if (CatalogueHeader* shown = header.getIfAlive())
            shown->Fill(*film);
    } else if (const auto* episode = std::get_if<DataSchemes::TVSeriesChapterData>(&media)) {
        Params.bg_img = episode->bg_icon_url.value_or("");
        Params.media_guid = episode->guid.value_or("");
        Params.media_type = 1;
        duration_value = episode->duration;
        engine::Spawn(SetMediaFromContext(engine::Handle<IncrementalTimeline>(*this)));
    }
    _timeline->mediaGUID = Params.media_guid;
}

engine::Task<void> IncrementalTimeline::SetMediaFromContext(engine::Handle<IncrementalTimeline> list)
{
    // A copy, because the context may move on to other media while the two requests run.
    const auto episode = std::get<DataSchemes::TVSeriesChapterData>(list->_timeline->genericMediaData);
    NetworkController& network = BrowseHost::Current().network();
    auto titleRequest = network.GetMediaTitle(DataSchemes::BaseMediaData { episode });
    const std::string seriesTitle = co_await std::move(titleRequest);
    // Series "Alba", season 2, chapter "5" gives "Alba, T2 E5". Without a chapter number the title
    // ends in "E".
    list->Params.title = seriesTitle + ", T" + std::to_string(episode.seasson_number) + " E"
        + episode.chapter_number.value_or("");
    if (CatalogueHeader* shown = list->header.getIfAlive())
        shown->Fill(episode, list->Params.title);
    auto seriesRequest = network.GetTVSerieFromChapter(episode);
    const DataSchemes::BaseMediaData series = co_await std::move(seriesRequest);
    if (const auto* record = std::get_if<DataSchemes::TVSeriesData>(&series))
        TimelineHost::Current().SetSelectSeasonSeries(*record);
}

// Skips the context and calls Init at once, without the wait in SaveInitialize. Title, background
// and duration stay as they were.
void IncrementalTimeline::SetMediaGUID(std::string guid, int media_type)
{
    Params.media_guid = std::move(guid);
    Params.media_type = media_type;
    Init();
}

void IncrementalTimeline::Init()
{
    RecyclingListBase::Init();
    if (engine::Node* overlay = loading.getIfAlive())
        overlay->SetActive(true);
    StartPreFetching(Params.preFetchedItemsCount);
}

// Starts no fetch itself: with _LoadedAll cleared, LateUpdate asks for the first page as soon as
// the list is initialised and no fetch is running.
void IncrementalTimeline::Restart()
{
    RecyclingListBase::Restart();
    requester->Reset();
    if (Data)
        Data->Clear();
    currentIndex = 0;
    _LoadedAll = false;
}

void IncrementalTimeline::StartPreFetching(int)
{
    // Set before the task starts, so that LateUpdate does not begin a second fetch beside it.
    // OnPreFetchingFinished clears it.
    _Fetching = true;
    StartedFetching.Invoke();
    engine::Spawn(FetchItemModelsFromServer(engine::Handle<IncrementalTimeline>(*this)));
}

engine::Task<void> IncrementalTimeline::FetchItemModelsFromServer(engine::Handle<IncrementalTimeline> list)
{
    if (list->_LoadedAll)
        co_return;
    // The requester lives on while its fetch runs, even if the list goes.
    const std::shared_ptr<TimelineDataRequester> requester = list->requester;
    auto fetch = requester->GetProductTimelineModelsFromServer(
        list->Params.media_guid, list->Params.preFetchedItemsCount, list);
    std::optional<std::vector<ProductTimelineModel>> models = co_await std::move(fetch);
    // An empty page is still a normal answer and ends the fetch as usual. No value at all leads to
    // the no-products page instead; _Fetching then stays set, so LateUpdate asks for nothing more.
    if (models) {
        list->OnPreFetchingFinished(std::move(*models));
        co_return;
    }
    TimelineHost::Current().SetNoProductsPage(list->Params.title, list->Params.bg_img);
    BrowseHost::Current().ChangeContext("NoProductsPage");
}

// The items go in before _Fetching is cleared, so the next page is requested only after this one
// is in place. Clearing _firstTime releases WaitAndQuitLoading. ScrollToTime is started after
// every page but acts only when the requester has set scrollTo.
void IncrementalTimeline::OnPreFetchingFinished(std::vector<ProductTimelineModel> models)
{
    if (!models.empty())
        Data->InsertItemsAtEnd(std::move(models));
    _Fetching = false;
    EndedFetching.Invoke();
    engine::Spawn(ScrollToTime(engine::Handle<IncrementalTimeline>(*this)));
    _firstTime = false;
}

engine::Task<void> IncrementalTimeline::ScrollToTime(engine::Handle<IncrementalTimeline> list)
{
    // The holders of the new items are laid out by then.
    co_await engine::Delay { 33ms };
    if (!list->requester->scrollTo)
        co_return;
    // Cleared before the jump, so that of several waiting tasks only the first one moves the list.
    list->requester->scrollTo = false;
    list->OnDragFromStart.Invoke();
    list->currentIndex = list->requester->targetIndexByTime;
    if (TimelineTime* clock = list->movement.getIfAlive())
        clock->SearchRealTime();
}

// The jump goes to the requester's targetIndexByTime. With no data yet, the fetch started here
// runs ScrollToTime again when its page arrives; the call below serves a list that already has
// items.
void IncrementalTimeline::SetTime(int)
{
    if (!ExistData())
        StartPreFetching(Params.preFetchedItemsCount);
    engine::Spawn(ScrollToTime(engine::Handle<IncrementalTimeline>(*this)));
}

void IncrementalTimeline::UpdateCapacity(int newCapacity)
{
    Params.totalCapacity = newCapacity;
    // Cuts from the end: 12 items with a new capacity of 10 remove 2 items from index 10 on. A
    // shorter list is left alone.
    if (Data && Data->Count() > newCapacity)
        Data->RemoveItems(newCapacity, Data->Count() - newCapacity);
}

void IncrementalTimeline::CheckHeader()
{
    if (GetNormalizedPosition() >= 1)
        OnDragFromStart.Invoke();
}

// Fetches nothing itself; it looks every 10 ms whether the pages LateUpdate requests have filled
// the list far enough. The wait reads currentIndex afresh each time, so a later change of the
// index also moves the goal of a wait already running.
engine::Task<void> IncrementalTimeline::SetCurrent(int newCurrent)
{
    currentIndex = newCurrent;
    const engine::Handle<IncrementalTimeline> self(*this);
    while (!self->Data || self->Data->Count() < self->currentIndex)
        co_await engine::Delay { 10ms };
}

TimelineProductViewsHolder* IncrementalTimeline::CenteredItem() const
{
    const engine::Node& seen = viewportNode();
    for (int i = 0; i < VisibleItemsCount(); ++i) {
        TimelineProductViewsHolder* holder = GetItemViewsHolder(i);
        if (holder && holder->root.alive() && RendererExtensions::IsFullyVisibleFrom(holder->root.get(), seen))
            return holder;
    }
    return nullptr;
}

const ProductTimelineModel* IncrementalTimeline::ComputeCurrent()
{
    TimelineProductViewsHolder* holder = CenteredItem();
    // A holder may still carry an index that Data no longer has, for instance after UpdateCapacity
    // cut the list. currentIndex then keeps its value.
    if (!holder || !Data || holder->itemIndex < 0 || holder->itemIndex >= Data->Count())
        return nullptr;
    currentIndex = holder->itemIndex;
    return &(*Data)[currentIndex];
}

// Also repairs currentIndex: with 10 items, both 14 and -1 become 9, the last item. The result
// points into Data and must not be kept once items are removed.
const ProductTimelineModel* IncrementalTimeline::GetCurrent()
{
    if (!ExistData())
        return nullptr;
    if (currentIndex < 0 || currentIndex >= Data->Count())
        currentIndex = Data->Count() - 1;
    return &(*Data)[currentIndex];
}

const ProductTimelineModel* IncrementalTimeline::GetPrevious() const
{
    if (!ExistData())
        return nullptr;
    // Stops at the first item instead of returning null. An index past the end is pulled back: 14
    // with 10 items gives 9. currentIndex itself does not change.
    const int index = currentIndex <= 0 ? 0 : std::min(currentIndex - 1, Data->Count() - 1);
    return &(*Data)[index];
}

const ProductTimelineModel* IncrementalTimeline::GetNext() const
{
    if (!ExistData())
        return nullptr;
    const int last = Data->Count() - 1;
    // At the end this returns the last item again, so null means an empty list and not the end.
    // With 10 items, 4 gives 5 and 9 gives 9.
    const int index = currentIndex >= last ? last : std::max(currentIndex + 1, 0);
    return &(*Data)[index];
}

// Compares addresses, not contents: the item must be a reference into Data, and an equal copy
// gives -1.
int IncrementalTimeline::IndexOf(const ProductTimelineModel& item) const
{
    if (!Data)
        return -1;
    for (int i = 0; i < Data->Count(); ++i)
        if (&(*Data)[i] == &item)
            return i;
    return -1;
}

// Needs the items in ascending time, since the search stops at the first later one. Of items
// sharing a time the first wins, because only a smaller difference replaces the find: for times 5,
// 12, 12, 20 and a time of 15 the differences are 10, 3, 3, and the first 12 is returned.
const ProductTimelineModel* IncrementalTimeline::ItemIndexOnTime(float time) const
{
    if (!ExistData())
        return nullptr;
    const ProductTimelineModel* found = nullptr;
    float best = 0;
    for (const ProductTimelineModel& item : *Data) {
        if (item.time > time)
            break;
        const float difference = time - item.time;
        if (!found || difference < best) {
            found = &item;
            best = difference;
        }
    }
    if (found)
        return found;
    // The time lies before the first item. The index is clamped for this lookup only; currentIndex
    // stays.
    const int index = std::clamp(currentIndex, 0, Data->Count() - 1);
    return &(*Data)[index];
}

void IncrementalTimeline::CheckLast(const ProductTimelineModel& model) const
{
    engine::LogError(std::string("CHECKING LAST ") + (model.isLast ? "True" : "False"));
}

void IncrementalTimeline::OnBeginDrag(const engine::PointerEvent& event)
{
    RecyclingListBase::OnBeginDrag(event);
    onBeginDrag.Invoke();
    // A drag that begins at the very start is marked, which keeps LateUpdate from raising
    // OnDragToStart until the drag ends.
    if (GetNormalizedPosition() >= 1) {
        isDraggingFromTop = true;
        OnDragFromStart.Invoke();
    }
}

void IncrementalTimeline::OnEndDrag(const engine::PointerEvent& event)
{
    RecyclingListBase::OnEndDrag(event);
    onEndDrag.Invoke();
    isDraggingFromTop = false;
}

void IncrementalTimeline::OnDisable()
{
    RecyclingListBase::OnDisable();
    // Still null if the list is disabled before Start has run.
    if (_timeline) {
        _timeline->timelineByTime = false;
        _timeline->timelineTime = 0;
    }
    currentIndex = 0;
}

void IncrementalTimeline::LateUpdate()
{
    RecyclingListBase::LateUpdate();
    if (!IsInitialized())
        return;
    const float position = GetNormalizedPosition();
    const float speed = velocityAlongAxis();
    // Position and direction must agree: 0.99 with speed -40 raises OnDragToStart, 0.90 with +40
    // raises OnDragFromStart, and 0.90 with -40 raises neither. The events repeat every frame
    // while this holds, so listeners must bear repeated calls.
    if (position >= atStartPosition && speed < 0 && !isDraggingFromTop)
        OnDragToStart.Invoke();
    if (position < atStartPosition && speed > 0)
        OnDragFromStart.Invoke();
    // Does not look at the scroll position: pages follow one another even if the user never
    // scrolls.
    if (!_Fetching && !_LoadedAll)
        StartPreFetching(Params.preFetchedItemsCount);
    // The card playing now stands out; the others are plain.
    for (int i = 0; i < VisibleItemsCount(); ++i) {
        TimelineProductViewsHolder* holder = GetItemViewsHolder(i);
        if (!holder || !holder->root.alive())
            continue;
        // Set both ways, because a recycled holder may bring along the mark of the item it showed
        // before.
        if (engine::Node* mark = holder->root->Find("highlight"))
            mark->SetActive(holder->itemIndex == currentIndex);
    }
}

std::unique_ptr<TimelineProductViewsHolder> IncrementalTimeline::CreateViewsHolder(int itemIndex)
{
    return MakeHolderFromTemplate(itemIndex);
}

void IncrementalTimeline::UpdateViewsHolder(TimelineProductViewsHolder& holder)
{
    // Recorded before the fill starts, since FillHolder compares its own index with this entry
    // once the product arrives.
    m_shownItem[holder.root.getIfAlive()] = holder.itemIndex;
    engine::Spawn(FillHolder(engine::Handle<IncrementalTimeline>(*this), holder.root, holder.itemIndex));
}

engine::Task<void> IncrementalTimeline::FillHolder(
    engine::Handle<IncrementalTimeline> list, engine::Handle<engine::Node> root, int itemIndex)
{
    if (!list->Data || itemIndex < 0 || itemIndex >= list->Data->Count() || !root.alive())
        co_return;
    // A copy, because Data may change while the product is being requested.
    const ProductTimelineModel model = (*list->Data)[itemIndex];
    ProductCard* card = root->GetComponent<ProductCard>();
    if (!card)
        co_return;
    // The end marker has no product to request.
    if (model.isLast) {
        card->IsEndOfScroll();
        co_return;
    }
    auto request = model.GetData();
    DataSchemes::ProductData product = co_await std::move(request);
    // The holder may show another item by now, or be gone with the screen.
    const auto shown = list->m_shownItem.find(root.getIfAlive());
    // If a root was given item 3 and then reused for item 11, the late product of item 3 finds 11
    // here and is dropped.
    if (!root.alive() || shown == list->m_shownItem.end() || shown->second != itemIndex)
        co_return;
    card = root->GetComponent<ProductCard>();
    card->Fill(std::move(product), {}, model.similarity);
    card->time = model.time;
}

void IncrementalTimeline::CheckVisibleObject()
{
    // Called for its side effect: it brings currentIndex back into range.
    GetCurrent();
    for (int i = 0; i < VisibleItemsCount(); ++i)
        if (TimelineProductViewsHolder* holder = GetItemViewsHolder(i))
            engine::Spawn(FillHolder(engine::Handle<IncrementalTimeline>(*this), holder->root, holder->itemIndex));
}

// Takes the loading view through its stages: circle for two seconds, then skeleton, then the list
// once the first page is in. The overlay therefore stays for at least two seconds, even when the
// page arrives sooner.
engine::Routine IncrementalTimeline::WaitAndQuitLoading()
{
    if (engine::CanvasGroup* title = scroll_title.getIfAlive())
        title->alpha = 0;
    co_await engine::WaitSeconds { loadingCircleSeconds };
    if (engine::Node* circle = loadingCircle.getIfAlive())
        circle->SetActive(false);
    if (engine::Node* skeleton = loadingSkeleton.getIfAlive())
        skeleton->SetActive(true);
    if (engine::Node* more = moreHeader.getIfAlive())
        more->SetActive(true);
    // A time above 0 means the screen opens at a moment within the media, so the list is not
    // reported as at its start.
    if (_timeline->timelineTime <= 0)
        OnDragToStart.Invoke();
    co_await engine::WaitUntil { [this] { return !_firstTime; } };
    CheckVisibleObject();
    if (engine::Node* overlay = loading.getIfAlive(); overlay && overlay->activeSelf()) {
        overlay->SetActive(false);
        if (engine::Node* second = loading2.getIfAlive())
            second->SetActive(false);
        // Circle and skeleton return to their state before the swap above, ready for the next time
        // Init shows the overlay.
        if (engine::Node* circle = loadingCircle.getIfAlive())
            circle->SetActive(true);
        if (engine::Node* skeleton = loadingSkeleton.getIfAlive())
            skeleton->SetActive(false);
    }
    co_await engine::EndOfFrame {};
}

} // namespace quorin
