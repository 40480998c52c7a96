/*
 * Steps a search through its timing: Update raises the start callback, sends the first message
 * after its delay, then repeats messages at an interval with ticks in between, and calls NotFound
 * when time runs out. Registering callbacks also decides which timing set is copied into the
 * current_ values that Update reads, so for a resync the order is IsResync, OnStart, the other
 * callbacks, and OnError last.
 */
#include "app/search/aSearch.h"

#include "engine/Time.h"

namespace quorin {

aSearch::aSearch(float firstTime, float sendingInterval, float maxSearchingType, float extraAskingTime,
    float resync_firstTime, float resync_sendingInterval, float resync_maxSearchingType,
    float resync_extraAskingTime)
{
    firstMessageTime = firstTime;
    this->sendingInterval = sendingInterval;
    maxSearchingTime = maxSearchingType;
    this->extraAskingTime = extraAskingTime;
    resync_firstMessageTime = resync_firstTime;
    this->resync_sendingInterval = resync_sendingInterval;
    resync_maxSearchingTime = resync_maxSearchingType;
    this->resync_extraAskingTime = resync_extraAskingTime;
}

float aSearch::Now()
{
    return static_cast<float>(engine::Time::Current().realtimeSinceStartup());
}

// The elapsed values are zeroed too because Update compares them before it reads the clock; left
// over from an earlier search, they could bring the new one to NotFound on its first step.
void aSearch::RestartClocks()
{
    const float now = Now();
    mStartTime = now;
    mElapsedTime = 0;
    mStartPartTime = now;
    mElapsedPartTime = 0;
}

// The comparisons use the elapsed values of the previous step; the clocks
// are read again at the end.
aSearch& aSearch::Update()
{
    if (!onStartCalled) {
        RaiseStart();
        onStartCalled = true;
    }
    if (!m_isSearching)
        return *this;

    // With a maximum of 12 and 12 extra, messages stop at 12 seconds, ticks go on, and NotFound
    // comes after 24. A maximum of 0 turns this ending off and also rules out further messages
    // after the first.
    if (current_maxSearchingTime > 0 && mElapsedTime > current_maxSearchingTime + current_extraAskingTime) {
        NotFound();
        return *this;
    }

    if (!isFirstMessage) {
        if (mElapsedPartTime >= current_sendingInterval && mElapsedTime < current_maxSearchingTime) {
            SendQueryToAPI();
            // The clock is read after sending, so time spent inside SendQueryToAPI does not count
            // toward the next interval.
            mStartPartTime = Now();
        }
        Tick();
    } else if (mElapsedPartTime > current_firstMessageTime) {
        isFirstMessage = false;
        SendQueryToAPI();
        mStartPartTime = Now();
    }

    const float now = Now();
    mElapsedPartTime = now - mStartPartTime;
    mElapsedTickTime = now - mStartTickTime;
    mElapsedTime = now - mStartTime;
    RaiseUpdate(mElapsedTime);
    return *this;
}

aSearch& aSearch::OnStart(Callback callback)
{
    onStart = std::move(callback);
    isFirstMessage = true;
    UpdateCurrentValues();
    return *this;
}

aSearch& aSearch::OnUpdate(UpdateCallback callback)
{
    onUpdate = std::move(callback);
    return *this;
}

aSearch& aSearch::OnStop(Callback callback)
{
    onStop = std::move(callback);
    if (!isResync)
        UpdateCurrentValues();
    return *this;
}

aSearch& aSearch::OnCompleted(CompletedCallback callback)
{
    onCompleted = std::move(callback);
    if (!isResync)
        UpdateCurrentValues();
    return *this;
}

// The flag has to outlast OnStop and OnCompleted, which copy the normal set back when it is clear;
// registered before them, this would undo the resync timing while the search is being started.
aSearch& aSearch::OnError(Callback callback)
{
    onError = std::move(callback);
    isResync = false;
    return *this;
}

aSearch& aSearch::OnNotFound(Callback callback)
{
    onNotFound = std::move(callback);
    if (!isResync)
        UpdateCurrentValues();
    return *this;
}

aSearch& aSearch::UnsubscribeAll()
{
    onStart = nullptr;
    onUpdate = nullptr;
    onStop = nullptr;
    onCompleted = nullptr;
    onError = nullptr;
    onNotFound = nullptr;
    isFirstMessage = true;
    if (!isResync)
        UpdateCurrentValues();
    return *this;
}

aSearch& aSearch::IsResync(bool value)
{
    if (isResync)
        return *this;
    isResync = value;
    UpdateCurrentValues();
    return *this;
}

// The values are copied, so a change to a normal or resync field takes effect only at the next
// call.
void aSearch::UpdateCurrentValues()
{
    if (isResync) {
        current_firstMessageTime = resync_firstMessageTime;
        current_sendingInterval = resync_sendingInterval;
        current_maxSearchingTime = resync_maxSearchingTime;
        current_extraAskingTime = resync_extraAskingTime;
    } else {
        current_firstMessageTime = firstMessageTime;
        current_sendingInterval = sendingInterval;
        current_maxSearchingTime = maxSearchingTime;
        current_extraAskingTime = extraAskingTime;
    }
}

void aSearch::RaiseStart()
{
    if (Callback callback = onStart)
        callback();
}

void aSearch::RaiseUpdate(float elapsed)
{
    if (UpdateCallback callback = onUpdate)
        callback(elapsed);
}

void aSearch::RaiseCompleted()
{
    if (CompletedCallback callback = onCompleted)
        callback(*this);
}

void aSearch::RaiseError()
{
    if (Callback callback = onError)
        callback();
}

void aSearch::RaiseNotFound()
{
    if (Callback callback = onNotFound)
        callback();
}

} // namespace quorin
