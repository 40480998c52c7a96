#pragma once

#include "service/store/ThrottleStore.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace service {

// Seconds since 1970-01-01 00:00 UTC. Tests hand in a manual clock so that
// session expiry and recognition timing run in simulated time.
using Clock = std::function<double()>;

double SystemClockSeconds();

struct ServiceConfig {
    std::string databasePath { "quorin-service.db" };
    // Empty: recognition jobs live in this process. A Redis URL ("redis://HOST:PORT",
    // "unix:/PATH"): they live there, shared by every process on the same database.
    std::string jobsUrl;
    // Generated pictures and the outbox of mails live here.
    std::string dataDirectory { "quorin-service-data" };
    std::string basePath { "/wapi" };
    // Absolute base URL written into picture links, e.g. "https://example.org:8766/wapi".
    // Empty: built from the request's scheme and "Host" header.
    std::string publicBaseUrl;

    // Versions as the app sends them (its version text minus the first two characters).
    std::string minAppVersion { "0" };
    // The app drops its stored session after 10 hours; expiring later here keeps the
    // app's own renewal the usual path.
    double sessionHours { 12.0 };
    // Seconds between writes of a session's last-access time: a write per request
    // would serialise every reader behind the database's write lock.
    double sessionTouchInterval { 60.0 };
    // Seconds between two deletions of expired sessions, the first at start (every process
    // deletes; the second one to look finds nothing).
    double sessionSweepInterval { 600.0 };

    bool demo { false };
    std::uint64_t demoSeed { 1 };
    // Length of each demo soundtrack; short values keep test start-ups cheap and
    // 0 leaves the soundtracks out of the recogniser's index.
    double demoSoundtrackSeconds { 180.0 };

    std::size_t maxJsonBodyBytes { 64 * 1024 };
    // 10 s of 44.1 kHz 16-bit stereo is 1.7 MB; chunks are a few seconds of mono.
    std::size_t maxAudioChunkBytes { 4 * 1024 * 1024 };

    // PBKDF2 rounds over the client's digest; tests lower it to stay fast.
    int passwordHashIterations { 210000 };
    // Hashes at once, and waiting; a login beyond them gets 503 at once, so
    // logins never hold more than these of the request workers.
    std::size_t passwordHashesAtOnce { 2 };
    std::size_t passwordHashesQueued { 2 };

    // Beyond these, 429 with Retry-After. Failed logins count per account and
    // per client address (a right password clears the account's count); reset
    // mails per account; new accounts per client address.
    ThrottleRule failedLoginsPerAccount { 5, 60 };
    ThrottleRule failedLoginsPerAddress { 20, 60 };
    ThrottleRule resetMailsPerAccount { 3, 3600 };
    ThrottleRule accountsPerAddress { 10, 3600 };
    std::string mailFrom { "Quorin <no-reply@quorin.invalid>" };
    // A forgotten-password link stays usable this long.
    std::chrono::seconds passwordResetValidity { std::chrono::hours(1) };

    // The start-up lines count their steps, "[2/4] ..."; a caller that takes
    // steps of its own first (making a certificate) says how many, and the total.
    int startupStepsDone { 0 };
    int startupStepsTotal { 0 }; // 0: only the service's own steps

    // What a sender of push messages must present ("Authorization: Bearer
    // KEY"). Empty: the service takes no push messages to send.
    std::string pushSenderKey;

    Clock clock { SystemClockSeconds };
    // Progress and diagnostics lines; never receives secrets.
    std::function<void(std::string_view)> log;
};

} // namespace service
