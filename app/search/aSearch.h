#pragma once

#include <functional>
#include <memory>

namespace quorin {

// A search as a time-driven process, stepped once per frame: the first
// message after an initial delay, further ones at a fixed interval until the
// maximum searching time, results asked for in between, and a not-found
// ending once the maximum time plus the extra asking time has passed.
// Concrete searches say what a message is (SendQueryToAPI), what happens
// between messages (Tick) and how the search ends.
//
// Times are seconds of real time since the app started, read afresh
// whenever "now" is needed, so the engine's time scale never stretches a
// search. Searches are shared: work they start keeps them alive until it
// ends, even when the engine replaces them meanwhile.
class aSearch : public std::enable_shared_from_this<aSearch> {
public:
    using Callback = std::function<void()>;
    using UpdateCallback = std::function<void(float elapsedTime)>;
    using CompletedCallback = std::function<void(aSearch& search)>;

    // Normal set first, then the resync set; the set in force is chosen by
    // UpdateCurrentValues.
    aSearch(float firstTime, float sendingInterval, float maxSearchingType, float extraAskingTime,
        float resync_firstTime, float resync_sendingInterval, float resync_maxSearchingType,
        float resync_extraAskingTime);
    virtual ~aSearch() = default;
    aSearch(const aSearch&) = delete;
    aSearch& operator=(const aSearch&) = delete;

    // One step of the timing machine.
    aSearch& Update();

    // Each holds one callback; a new one replaces the old. OnStart also
    // re-arms the first message and puts the set in force; OnStop,
    // OnCompleted and OnNotFound put the normal set back unless a resync is
    // under way; OnError ends the resync flag without touching the set in
    // force.
    aSearch& OnStart(Callback callback);
    aSearch& OnUpdate(UpdateCallback callback);
    aSearch& OnStop(Callback callback);
    aSearch& OnCompleted(CompletedCallback callback);
    aSearch& OnError(Callback callback);
    aSearch& OnNotFound(Callback callback);
    // Drops every callback and re-arms the first message.
    aSearch& UnsubscribeAll();

    // Can set the resync flag, never clear it.
    aSearch& IsResync(bool value);
    void UpdateCurrentValues();

    virtual aSearch& StartSearch() = 0;
    virtual aSearch& StopSearch() = 0;
    virtual aSearch& CompleteSearch() = 0;
    virtual aSearch& NotFound() = 0;

    float elapsedTime() const { return mElapsedTime; }
    bool isSearching() const { return m_isSearching; }
    bool isResyncSet() const { return isResync; }

    // The three timing sets, seconds. All start at the defaults below until
    // the constructor replaces the normal and resync sets.
    float firstMessageTime { 10 };
    float sendingInterval { 0.5f };
    float maxSearchingTime { 12 };
    float extraAskingTime { 12 };

    float resync_firstMessageTime { 10 };
    float resync_sendingInterval { 0.5f };
    float resync_maxSearchingTime { 12 };
    float resync_extraAskingTime { 12 };

    float current_firstMessageTime { 10 };
    float current_sendingInterval { 0.5f };
    float current_maxSearchingTime { 12 };
    float current_extraAskingTime { 12 };

protected:
    // Sends the next message.
    virtual void SendQueryToAPI() = 0;
    // Runs between messages, from the first message on.
    virtual void Tick() = 0;

    // Seconds of real time since the app started.
    static float Now();
    // The search and message clocks start over; the poll clock goes on.
    void RestartClocks();

    // Callbacks are run from copies: a callback may well replace or drop
    // itself (a stop that unsubscribes everything) while it runs.
    void RaiseStart();
    void RaiseUpdate(float elapsed);
    void RaiseCompleted();
    void RaiseError();
    void RaiseNotFound();

    Callback onStart;
    UpdateCallback onUpdate;
    Callback onStop;
    CompletedCallback onCompleted;
    Callback onError;
    Callback onNotFound;

    // Since the search started, since the last message, since the last poll.
    float mStartTime { 0 };
    float mElapsedTime { 0 };
    float mStartPartTime { 0 };
    float mElapsedPartTime { 0 };
    float mStartTickTime { 0 };
    float mElapsedTickTime { 0 };

    // The timing machine runs only while set.
    bool m_isSearching { false };
    bool isResync { false };
    bool isFirstMessage { true };
    bool onStartCalled { false };
};

} // namespace quorin
