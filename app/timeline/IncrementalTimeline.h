#pragma once

#include "app/timeline/ProductTimelineModel.h"
#include "app/timeline/TimelineDataRequester.h"

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ListData.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RecyclingListParams.h"
#include "engine/ui/ViewsHolder.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorin {

class CatalogueHeader;
class TimelineTime;
struct TimelineFields;

struct MyParams : engine::RecyclingListParams {
    // The page size: items asked for per fetch.
    int preFetchedItemsCount { 10 };
    int totalCapacity { 0 };
    std::string media_guid;
    // 0 film, 1 episode.
    int media_type { 1 };
    // The media's title as the screen shows it.
    std::string title;
    std::string bg_img;
};

// A holder whose root carries a ProductCard.
struct TimelineProductViewsHolder : engine::ViewsHolder { };

// The timeline screen's list: a product card per appearance, in playback
// order, then the end marker. It reads the media from the timeline
// context, fills the header, loads page after page until everything is
// there, and gives the clock the current, next and centred items.
class IncrementalTimeline final : public engine::RecyclingList<MyParams, TimelineProductViewsHolder> {
public:
    bool ExistData() const { return Data && !Data->empty(); }

    void Initialize();
    // Reads the media from the context; its first part runs now.
    void SetMediaGUID();
    void SetMediaGUID(std::string guid, int media_type);
    void Init();
    // Back to an empty list that fetches from the first page.
    void Restart();
    void StartPreFetching(int additionalItems);
    void OnPreFetchingFinished(std::vector<ProductTimelineModel> models);
    void SetTime(int time);
    void EndOfServerRequest() { _LoadedAll = true; }
    void UpdateCapacity(int newCapacity);
    void CheckHeader();
    bool ExistEnoughData(int len) const { return Data && len < Data->Count(); }

    // Sets the current index at once; completes once the list holds that
    // many items.
    engine::Task<void> SetCurrent(int newCurrent);
    // The first holder on screen that shows its whole card.
    TimelineProductViewsHolder* CenteredItem() const;
    const ProductTimelineModel* ComputeCurrent();
    const ProductTimelineModel* GetCurrent();
    const ProductTimelineModel* GetPrevious() const;
    const ProductTimelineModel* GetNext() const;
    int IndexOf(const ProductTimelineModel& item) const;
    int CurrentIndex() const { return currentIndex; }
    int NextIndex() const { return currentIndex + 1; }
    // The last item not after `time`; the current one when none is.
    const ProductTimelineModel* ItemIndexOnTime(float time) const;
    void CheckLast(const ProductTimelineModel& model) const;

    std::unique_ptr<engine::ListData<ProductTimelineModel>> Data;
    engine::Handle<TimelineTime> movement;
    std::shared_ptr<TimelineDataRequester> requester { std::make_shared<TimelineDataRequester>() };
    engine::Handle<CatalogueHeader> header;
    int currentIndex { 0 };
    // The media's running time, whole seconds.
    int duration_value { 0 };
    bool isDraggingFromTop { true };

    // Set by the screen design.
    engine::Handle<engine::Node> loading;
    engine::Handle<engine::Node> loading2;
    engine::Handle<engine::Node> loadingCircle;
    engine::Handle<engine::Node> loadingSkeleton;
    engine::Handle<engine::Node> moreHeader;
    engine::Handle<engine::CanvasGroup> scroll_title;

    engine::Event<> StartedFetching;
    engine::Event<> EndedFetching;
    engine::Event<> onBeginDrag;
    engine::Event<> onEndDrag;
    engine::Event<> OnDragFromStart;
    engine::Event<> OnDragToStart;

    bool fetching() const { return _Fetching; }
    bool loadedAll() const { return _LoadedAll; }

    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    std::unique_ptr<TimelineProductViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(TimelineProductViewsHolder& holder) override;

private:
    static engine::Task<void> SetMediaFromContext(engine::Handle<IncrementalTimeline> list);
    static engine::Task<void> FetchItemModelsFromServer(engine::Handle<IncrementalTimeline> list);
    static engine::Task<void> ScrollToTime(engine::Handle<IncrementalTimeline> list);
    static engine::Task<void> FillHolder(
        engine::Handle<IncrementalTimeline> list, engine::Handle<engine::Node> root, int itemIndex);
    void CheckVisibleObject();
    engine::Routine SaveInitialize();
    engine::Routine WaitAndQuitLoading();

    TimelineFields* _timeline { nullptr };
    bool _Fetching { false };
    bool _LoadedAll { false };
    bool _firstTime { true };
    engine::RoutineRef m_initializeRoutine;
    // The item each holder's root shows now, so that a product arriving
    // late fills only a card still showing its item.
    std::unordered_map<const engine::Node*, int> m_shownItem;
};

} // namespace quorin
