#pragma once

#include <chrono>
#include <cstddef>

namespace quorin {

// Timings and limits of the request pipeline's recovery.
struct PipelineConfig {
    // A failed request whose session came from another address waits for the
    // request that is already fetching a new session, polling this often:
    // about two frames at 60 fps.
    static constexpr std::chrono::milliseconds differentAddressPoll { 33 };
    // A request made while the app switches services waits for the new
    // service's session, checking this often.
    static constexpr std::chrono::milliseconds switchingServicePoll { 33 };
    // A request waiting for its re-sent copy checks this often.
    static constexpr std::chrono::milliseconds sessionRestartPoll { 100 };
    // Session restarts one request may start. A service that keeps calling
    // every new session expired would otherwise be asked for sessions
    // without end; after this many the error is passed on like any other.
    static constexpr int maxSessionRestartsPerRequest { 1 };
    // Reply texts longer than this are cut in the developer log.
    static constexpr std::size_t loggedReplyCharacters { 2000 };
};

} // namespace quorin
