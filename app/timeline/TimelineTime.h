#pragma once

#include "app/timeline/ProductTimelineModel.h"
#include "app/ui/widgets/AnimatorEvent.h"

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/RoutineRef.h"
#include "engine/Subscription.h"
#include "engine/Task.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <optional>
#include <string>

namespace quorin {

class IncrementalTimeline;
struct SearchEvents;
struct TimelineFields;

// The timeline's clock. Opened at a recognised second it moves by itself:
// it counts playback from that second and, as playback reaches the next
// product, scrolls the list one card on. A drag hands the list to the user
// (the label then shows the card at the top) and brings up the resync
// button, which listens again for this media and sets the clock to what it
// hears.
class TimelineTime final : public engine::Component {
public:
    void EnableAutomatic();
    void DisableAutomatic();
    // Also what every drag start does.
    void StartManual();
    void ReturnAutomaticMovement() { manualMovement = false; }
    // The label's background: accent while automatic, amber by hand.
    void DialogSync(bool automatic);
    void SyncDialogStart();
    void changeResyncDialogVisibility(bool show);
    // The resync button's action.
    void StopEndDrag();
    // The overlay's cancel: stops the resync and takes the overlay away.
    void AbortResync();
    // A running resync heard `time`: the overlay goes and the clock moves.
    // An exact match ends the search before the resync's own completion,
    // so the time is taken from wherever the search reports it.
    void ApplyResyncTime(float time);
    // Moves the clock to `time` seconds and the list with it; started, not
    // awaited. `isResync` and `onDone` change nothing.
    void SetTimeInmediatly(float time, bool isResync = false, std::function<void()> onDone = {});
    void SetTimeInmediatlyFromManager(std::function<void()> onDone = {});
    void SetTime(int time);
    void SetTime(const std::string& time);
    void CloseByProduct();
    bool CameFromProduct();
    void Restart();
    // Scrolls to the item playing at the clock's time.
    void SearchRealTime();

    // The playback second on the label now.
    float shownTime() const { return currentTime + elapsed_time_in_seconds; }
    bool resyncRunning() const { return m_resyncPending; }

    engine::Handle<IncrementalTimeline> scroll;
    std::optional<ProductTimelineModel> current;
    std::optional<ProductTimelineModel> next;
    std::optional<ProductTimelineModel> saved;
    float currentTime { 0 };
    float nextTime { 0 };
    float elapsed_time_in_seconds { 0 };
    float timespan { 0 };
    bool automaticMovement { false };
    bool manualMovement { false };
    int targetIndex { 0 };
    bool firstTimeEnteringContext { true };
    bool setTimeOnEnable { false };
    int firstTime { 0 };
    // Where the current card is placed: this fraction of the viewport from
    // its top.
    float automaticMovementOffset { 0.2f };
    bool cameFromProduct { false };
    bool timeSettedOnce { false };
    bool hasMovedOneProduct { false };
    engine::Event<> OnReSync;

    // Set by the screen design.
    engine::Handle<engine::Text> time;
    engine::Handle<engine::Image> time_backgorund;
    engine::Color time_bg_automatic {};
    engine::Color time_bg_manual {};
    engine::Handle<engine::Node> sync_dialog;
    engine::Handle<engine::Node> sync_group;
    engine::Handle<engine::Component> resyncAnim;
    engine::Handle<AnimatorEvent> resyncAnimEvent;
    engine::Handle<engine::Node> resyncMask;

    // Seconds the hint next to the resync button stays.
    static constexpr double hintSeconds = 4;
    // Seconds the list takes to scroll to the next card.
    static constexpr double advanceSeconds = 0.5;
    // Seconds after a set time before the list is checked against it.
    static constexpr double searchRealTimeDelay = 0.1;
    // Seconds the clock waits after the last product before the end marker.
    static constexpr float endMarkerDelay = 2;
    // Items further back than this are never taken as playing now.
    static constexpr float maxLookBack = 999;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Task<void> ApplyTime(engine::Handle<TimelineTime> self, float time);
    engine::Routine DelayedSearchRealTime();
    engine::Routine HideHintLater();
    engine::Routine SetTimeOnActiveScroll(float time);
    void CancelDelayedSearchRealTime();
    void RunSearchRealTimeLater();
    void OnResyncCompleted();
    void DropResyncListener();
    void ScrollToCurrent(bool animated);
    void ReportProgress();

    TimelineFields* _timeline { nullptr };
    engine::RoutineRef m_delayedSearch;
    engine::RoutineRef m_hintRoutine;
    engine::Subscription m_dragSubscription;
    // The search events a running resync reports to, and the listener.
    SearchEvents* m_resyncEvents { nullptr };
    engine::Subscription m_resyncSubscription;
    bool m_resyncPending { false };
    // The last item reported as current, and the last tick's count.
    int m_reportedIndex { -1 };
    long m_reportedTicks { -1 };
};

} // namespace quorin
