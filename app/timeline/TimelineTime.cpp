/*
 * Runs the timeline's clock as a base second, currentTime, plus elapsed_time_in_seconds, to which
 * Update adds the frame time. In automatic mode Update moves the list one card on when the sum
 * reaches nextTime; in manual mode the card at the top gives the time instead. A newly set time
 * goes through ApplyTime, which moves the list, turns automatic movement back on and schedules
 * SearchRealTime to check the position. StopEndDrag starts a resync, which ends by completion, by
 * ApplyResyncTime or by AbortResync. OnEnable has to run before Start, which uses the _timeline it
 * fills.
 */
#include "app/timeline/TimelineTime.h"

#include "app/search/SearchEngine.h"
#include "app/timeline/IncrementalTimeline.h"
#include "app/timeline/TimelineFields.h"
#include "app/timeline/TimelineHost.h"
#include "app/timeline/TimelineProgress.h"
#include "app/ui/widgets/FormatExtensions.h"

#include "engine/Delay.h"
#include "engine/EndOfFrame.h"
#include "engine/Log.h"
#include "engine/Spawn.h"
#include "engine/Time.h"
#include "engine/WaitSeconds.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace quorin {
namespace {

using namespace std::chrono_literals;

// A product page opened from the timeline needs this long to close.
constexpr auto afterProductPage = 1000ms;

} // namespace

void TimelineTime::OnEnable()
{
    if (current)
        engine::LogError("on enable: currentTime " + std::to_string(currentTime)
            + " || current: " + std::to_string(current->time));
    // Lets the resync hint appear again; changeResyncDialogVisibility clears this after showing it
    // once.
    firstTimeEnteringContext = true;
    if (setTimeOnEnable) {
        // This comes before StartRoutine; afterwards it would end the wait just begun.
        StopAllRoutines();
        if (!scroll.alive())
            return;
        StartRoutine(SetTimeOnActiveScroll(static_cast<float>(firstTime)));
        setTimeOnEnable = false;
    }
    _timeline = &TimelineHost::Current().timeline();
    _timeline->timelineTimeScript = *this;
    if (engine::Node* group = sync_group.getIfAlive())
        group->SetActive(false);
    hasMovedOneProduct = false;
}

void TimelineTime::Start()
{
    const engine::Handle<TimelineTime> self(*this);
    if (IncrementalTimeline* list = scroll.getIfAlive())
        m_dragSubscription = list->onBeginDrag.Add([self] { self->StartManual(); });
    if (_timeline->timelineByTime) {
        manualMovement = false;
        EnableAutomatic();
    } else {
        automaticMovement = false;
        StartManual();
    }
    firstTime = static_cast<int>(_timeline->timelineTime);
    // Opened by time at 120 s with 3 s gone since SetTime, the clock starts at 123, while
    // firstTime keeps 120.
    currentTime = _timeline->timelineTime + _timeline->SecondsSinceTimeWasSet();
}

void TimelineTime::OnDestroy()
{
    DropResyncListener();
    if (IncrementalTimeline* list = scroll.getIfAlive())
        list->onBeginDrag.Remove(m_dragSubscription);
}

// Leaves manualMovement alone. Update advances only with automaticMovement set and manualMovement
// clear, so the callers here clear that flag as well.
void TimelineTime::EnableAutomatic()
{
    DialogSync(true);
    automaticMovement = true;
    if (IncrementalTimeline* list = scroll.getIfAlive())
        if (const ProductTimelineModel* item = list->GetCurrent())
            current = *item;
}

void TimelineTime::DisableAutomatic()
{
    automaticMovement = false;
    DialogSync(false);
}

void TimelineTime::StartManual()
{
    // A pending SearchRealTime would scroll the list while the user is dragging it.
    CancelDelayedSearchRealTime();
    engine::Node* group = sync_group.getIfAlive();
    // Only the change into manual mode brings up the button, so manualMovement must be set after
    // this test.
    if (!manualMovement && group && !group->activeSelf()) {
        group->SetActive(true);
        changeResyncDialogVisibility(true);
    }
    manualMovement = true;
    DialogSync(false);
}

void TimelineTime::DialogSync(bool automatic)
{
    if (engine::Image* background = time_backgorund.getIfAlive())
        background->color = automatic ? time_bg_automatic : time_bg_manual;
    engine::LogInfo(std::string("DialogSync = ") + (automatic ? "True" : "False"));
}

void TimelineTime::SyncDialogStart()
{
    automaticMovement = _timeline && _timeline->timelineByTime;
    DialogSync(true);
}

void TimelineTime::changeResyncDialogVisibility(bool show)
{
    engine::LogInfo(std::string("Change called with ") + (show ? "True" : "False"));
    // Ends the timer of an earlier hint, which could otherwise hide a new one too soon.
    StopRoutine(m_hintRoutine);
    engine::Node* dialog = sync_dialog.getIfAlive();
    if (!show) {
        if (dialog)
            dialog->SetActive(false);
        return;
    }
    // Hiding works at any time, but showing happens once per enable or completed resync.
    if (!firstTimeEnteringContext)
        return;
    if (dialog)
        dialog->SetActive(true);
    m_hintRoutine = StartRoutine(HideHintLater());
    firstTimeEnteringContext = false;
}

engine::Routine TimelineTime::HideHintLater()
{
    co_await engine::WaitSeconds { hintSeconds };
    changeResyncDialogVisibility(false);
}

void TimelineTime::StopEndDrag()
{
    CancelDelayedSearchRealTime();
    SearchEngine* searchEngine = TimelineHost::Current().searchEngine();
    if (!searchEngine || !_timeline) {
        engine::LogError("resync: no search engine to listen with");
        return;
    }
    if (engine::Component* animation = resyncAnim.getIfAlive())
        animation->SetEnabled(true);
    if (engine::Node* mask = resyncMask.getIfAlive())
        mask->SetActive(true);
    // A second press during a resync replaces the first listener, so one completion is not handled
    // twice.
    DropResyncListener();
    // The analytics action of the floating button is the engine's to report.
    SearchEvents& events = searchEngine->ReSyncAudioSearch(_timeline->mediaGUID);
    const engine::Handle<TimelineTime> self(*this);
    m_resyncEvents = &events;
    m_resyncPending = true;
    // Only the completion of this resync counts: a normal search that
    // completes later finds the listener gone.
    m_resyncSubscription = events.OnCompleted.Add([self] {
        if (TimelineTime* clock = self.getIfAlive())
            clock->OnResyncCompleted();
    });
}

void TimelineTime::OnResyncCompleted()
{
    // Both the completion event and ApplyResyncTime come through here; the flag lets whichever
    // arrives first finish the resync and makes the other do nothing.
    if (!m_resyncPending)
        return;
    // Clears the pending flag before OnReSync is invoked, so its listeners already see
    // resyncRunning() as false.
    DropResyncListener();
    EnableAutomatic();
    manualMovement = false;
    RunSearchRealTimeLater();
    DialogSync(true);
    OnReSync.Invoke();
    if (engine::Node* group = sync_group.getIfAlive())
        group->SetActive(false);
    if (AnimatorEvent* stopper = resyncAnimEvent.getIfAlive())
        stopper->DisableAnimator();
    if (engine::Node* mask = resyncMask.getIfAlive())
        mask->SetActive(false);
    firstTimeEnteringContext = true;
}

// OnReSync can fire twice for one resync: when the overlay goes, and again when ApplyTime has
// moved the list. ApplyTime also stops the position check scheduled by the first call and
// schedules its own after the move.
void TimelineTime::ApplyResyncTime(float time)
{
    OnResyncCompleted();
    SetTimeInmediatly(time, true);
}

void TimelineTime::AbortResync()
{
    // Read before DropResyncListener clears it, so that a search is stopped only if a resync was
    // running. With the listener gone first, stopping the search cannot be taken for a completed
    // resync.
    const bool wasRunning = m_resyncPending;
    DropResyncListener();
    if (wasRunning)
        if (SearchEngine* searchEngine = TimelineHost::Current().searchEngine();
            searchEngine && searchEngine->audioSearch)
            searchEngine->StopSearch();
    if (AnimatorEvent* stopper = resyncAnimEvent.getIfAlive())
        stopper->DisableAnimator();
    if (engine::Node* mask = resyncMask.getIfAlive())
        mask->SetActive(false);
}

void TimelineTime::DropResyncListener()
{
    // The call can be repeated: without a subscription it only clears the flag.
    m_resyncPending = false;
    if (!m_resyncSubscription)
        return;
    // The events belong to the search engine, which outlives every screen;
    // it is asked for again in case it went first at shutdown.
    if (TimelineHost* host = TimelineHost::TryCurrent())
        if (SearchEngine* searchEngine = host->searchEngine();
            searchEngine && m_resyncEvents == &searchEngine->audioSearchEvents)
            m_resyncEvents->OnCompleted.Remove(m_resyncSubscription);
    m_resyncSubscription = {};
    m_resyncEvents = nullptr;
}

void TimelineTime::SetTimeInmediatly(float time, bool, std::function<void()>)
{
    engine::Spawn(ApplyTime(engine::Handle<TimelineTime>(*this), time));
}

// Spawned as a task, not started with StartRoutine, because it calls StopAllRoutines on the
// component itself.
engine::Task<void> TimelineTime::ApplyTime(engine::Handle<TimelineTime> self, float time)
{
    // CameFromProduct clears its flag, so the wait happens at most once per return from a product
    // page.
    if (self->CameFromProduct())
        co_await engine::Delay { afterProductPage };
    self->CancelDelayedSearchRealTime();
    self->StopAllRoutines();
    self->timeSettedOnce = true;
    self->elapsed_time_in_seconds = 0;
    self->currentTime = time;
    IncrementalTimeline* list = self->scroll.getIfAlive();
    if (!list)
        co_return;
    // If no item fits the time, targetIndex keeps its earlier value and the list goes there.
    if (const ProductTimelineModel* item = list->ItemIndexOnTime(time)) {
        self->current = *item;
        self->targetIndex = list->IndexOf(*item);
    }
    auto arrived = list->SetCurrent(self->targetIndex);
    co_await std::move(arrived);
    // The list is looked up again, since the pointer taken before the wait may no longer be valid.
    list = &self->scroll.get();
    if (const ProductTimelineModel* following = list->GetNext()) {
        self->next = *following;
        self->nextTime = following->time;
    }
    list->SmoothScrollTo(self->targetIndex, advanceSeconds, self->automaticMovementOffset);
    self->EnableAutomatic();
    self->ReturnAutomaticMovement();
    self->RunSearchRealTimeLater();
    self->DialogSync(true);
    self->OnReSync.Invoke();
}

// Drops the fraction: a timelineTime of 83.7 sets the clock to 83.
void TimelineTime::SetTimeInmediatlyFromManager(std::function<void()> onDone)
{
    if (_timeline)
        SetTimeInmediatly(std::trunc(_timeline->timelineTime), false, std::move(onDone));
}

engine::Routine TimelineTime::SetTimeOnActiveScroll(float time)
{
    while (!scroll.alive() || !scroll->isActiveAndEnabled())
        co_await engine::EndOfFrame {};
    SetTimeInmediatly(time);
}

// Only stores the time. The next OnEnable that finds the list alive applies it, whereas
// SetTimeInmediatly acts on the open screen.
void TimelineTime::SetTime(int time)
{
    setTimeOnEnable = true;
    firstTime = time;
    elapsed_time_in_seconds = 0;
    currentTime = static_cast<float>(time);
}

void TimelineTime::SetTime(const std::string& text)
{
    if (engine::Text* label = time.getIfAlive())
        label->text = text;
}

// Remembers the card for the way back; CameFromProduct or Update, whichever runs first, restores
// it and clears the flag.
void TimelineTime::CloseByProduct()
{
    cameFromProduct = true;
    saved = current;
}

// More than a query: a true result also puts back the saved card, sets the clock to firstTime and
// moves the list's index.
bool TimelineTime::CameFromProduct()
{
    if (!cameFromProduct)
        return false;
    current = saved;
    currentTime = static_cast<float>(firstTime);
    if (IncrementalTimeline* list = scroll.getIfAlive()) {
        // Time and guid are compared together because a product can appear more than once. The
        // loop does not stop at a match, so the last equal entry wins.
        if (saved)
            for (int i = 0; list->Data && i < list->Data->Count(); ++i)
                if ((*list->Data)[i].time == saved->time && (*list->Data)[i].product_guid == saved->product_guid)
                    list->currentIndex = i;
        if (const ProductTimelineModel* following = list->GetNext()) {
            next = *following;
            nextTime = following->time;
        }
    }
    cameFromProduct = false;
    return true;
}

void TimelineTime::Restart()
{
    current.reset();
    automaticMovement = false;
    elapsed_time_in_seconds = 0;
    currentTime = 0;
    timespan = 0;
}

void TimelineTime::SearchRealTime()
{
    IncrementalTimeline* list = scroll.getIfAlive();
    if (!list || !list->ExistData())
        return;
    const float t = shownTime();
    int found = -1;
    float best = std::numeric_limits<float>::infinity();
    // Relies on items in ascending time order, as the first later one ends the loop. At 100 s with
    // items at 40, 90, 90 and 110, the differences are 60, 10 and 10; the strict comparison keeps
    // index 1, the first of the equals.
    for (int i = 0; i < list->Data->Count(); ++i) {
        const ProductTimelineModel& item = (*list->Data)[i];
        if (item.time > t)
            break;
        const float difference = t - item.time;
        if (difference < maxLookBack && difference < best) {
            best = difference;
            found = i;
        }
    }
    if (found >= 0)
        current = (*list->Data)[found];
    // With nothing found the list goes to its first card, but current is left unchanged.
    targetIndex = found >= 0 ? found : 0;
    list->ScrollTo(targetIndex, automaticMovementOffset);
}

void TimelineTime::CancelDelayedSearchRealTime()
{
    StopRoutine(m_delayedSearch);
}

void TimelineTime::RunSearchRealTimeLater()
{
    // Restarts the delay, so at most one check is pending.
    CancelDelayedSearchRealTime();
    m_delayedSearch = StartRoutine(DelayedSearchRealTime());
}

engine::Routine TimelineTime::DelayedSearchRealTime()
{
    co_await engine::WaitSeconds { searchRealTimeDelay };
    SearchRealTime();
}

void TimelineTime::Update()
{
    IncrementalTimeline* list = scroll.getIfAlive();
    if (!list)
        return;
    if (cameFromProduct) {
        current = saved;
        currentTime = static_cast<float>(firstTime);
        if (const ProductTimelineModel* following = list->GetNext()) {
            next = *following;
            nextTime = following->time;
        }
        cameFromProduct = false;
    }
    if (!list->ExistData())
        return;
    const ProductTimelineModel* playing = list->GetCurrent();
    // The list's index decides: current is read from it anew each frame, so a value set elsewhere
    // lasts only until here.
    current = playing ? std::optional<ProductTimelineModel>(*playing) : std::nullopt;
    // After an advance the base second follows the current card. A set time is held instead: with
    // 130 s set on a card at 120 s, timeSettedOnce keeps currentTime at 130 until the next advance
    // clears it.
    if (current && !timeSettedOnce && hasMovedOneProduct)
        currentTime = current->time;

    if (automaticMovement && !manualMovement) {
        if (const ProductTimelineModel* following = list->GetNext()) {
            next = *following;
            // The marker's own time is the media's duration, perhaps far off. With currentTime at
            // 300, the marker is due at 302.
            nextTime = following->isLast ? currentTime + endMarkerDelay : following->time;
        }
        // Moves at most one card per frame; if several are due, the kept seconds bring the rest in
        // the following frames.
        if (currentTime + elapsed_time_in_seconds >= nextTime && list->currentIndex < list->Data->Count() - 1) {
            timeSettedOnce = false;
            hasMovedOneProduct = true;
            // The count goes on from the next product's own time, so the
            // seconds counted past it are kept.
            const float reached = currentTime + elapsed_time_in_seconds;
            ++list->currentIndex;
            if (const ProductTimelineModel* now = list->GetCurrent())
                current = *now;
            if (const ProductTimelineModel* following = list->GetNext())
                next = *following;
            list->SmoothScrollTo(list->currentIndex, advanceSeconds, automaticMovementOffset);
            // At 60 + 31 = 91 s with the next product at 90 s, the base becomes 90 and the count
            // 1, so the clock still stands at 91. On the end marker the count restarts at 0, and
            // the next frame takes the marker's time as the base.
            elapsed_time_in_seconds = current && !current->isLast ? reached - current->time : 0;
            if (current && !current->isLast)
                currentTime = current->time;
        }
        timespan = currentTime + elapsed_time_in_seconds;
        ReportProgress();
    } else if (manualMovement) {
        if (const ProductTimelineModel* top = list->ComputeCurrent()) {
            current = *top;
            currentTime = top->time;
        }
        // The counted seconds are left out, so the label shows the card's own time.
        timespan = currentTime;
    }
    if (engine::Text* label = time.getIfAlive())
        label->text = FormatExtensions::ToHours(timespan);
    // Tested before adding, so the clock can pass the duration by part of a frame and then stands
    // still.
    if (currentTime + elapsed_time_in_seconds < static_cast<float>(list->duration_value))
        elapsed_time_in_seconds += static_cast<float>(engine::Time::Current().deltaTime());
}

void TimelineTime::ReportProgress()
{
    IncrementalTimeline* list = scroll.getIfAlive();
    // Compares list positions, not guids, so a product that appears again later is reported again.
    if (current && !current->isLast && !current->product_guid.empty() && list
        && list->currentIndex != m_reportedIndex) {
        m_reportedIndex = list->currentIndex;
        TimelineProgress::onProduct().Invoke(current->product_guid, timespan);
    }
    const long ticks = static_cast<long>(std::floor(timespan / TimelineProgress::tickInterval));
    if (ticks != m_reportedTicks) {
        // The first call only records the count. Opened at 12 s, floor(12 / 5) gives 2 without a
        // tick; at 15 s the count is 3 and the first tick goes out. A jump over several intervals,
        // or backwards, gives a single tick.
        const bool first = m_reportedTicks < 0;
        m_reportedTicks = ticks;
        if (!first)
            TimelineProgress::onTick().Invoke(timespan);
    }
}

} // namespace quorin
