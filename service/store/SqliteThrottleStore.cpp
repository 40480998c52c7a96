/*
 * Keeps one row per key with its window start and attempts. Blocked only reads; Count alone opens,
 * fills and restarts windows, so callers must pair the two.
 */
#include "service/store/SqliteThrottleStore.h"

namespace service {

namespace {

// Rows older than the longest window anyone uses are of no more use.
constexpr std::int64_t staleAfterSeconds = 24 * 3600;

} // namespace

// With start 100, a 60-second window and limit 5, five attempts give 30 at time 130 and nothing
// from 160 on.
std::optional<std::int64_t> SqliteThrottleStore::Blocked(
    const std::string& key, const ThrottleRule& rule, std::int64_t now)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT window_start, attempts FROM throttle WHERE key = ?", key);
    if (!cursor.Next())
        return std::nullopt;
    const std::int64_t reopens = cursor.Int(0) + rule.windowSeconds;
    if (cursor.Int(1) < rule.limit || reopens <= now)
        return std::nullopt;
    return reopens - now;
}

void SqliteThrottleStore::Count(const std::string& key, const ThrottleRule& rule, std::int64_t now)
{
    auto db = _pool.Acquire();
    Transaction transaction(*db);
    // SQLite evaluates both CASEs against the old row, so they agree on whether the window has
    // passed: start 100 plus 60 at time 160 restarts with one attempt.
    db->Execute("INSERT INTO throttle (key, window_start, attempts) VALUES (?1, ?2, 1) "
                "ON CONFLICT(key) DO UPDATE SET "
                "attempts = CASE WHEN window_start + ?3 <= ?2 THEN 1 ELSE attempts + 1 END, "
                "window_start = CASE WHEN window_start + ?3 <= ?2 THEN ?2 ELSE window_start END",
        key, now, rule.windowSeconds);
    // Goes by window_start for every key, so a rule's window must not exceed staleAfterSeconds.
    db->Execute("DELETE FROM throttle WHERE window_start < ?", now - staleAfterSeconds);
    transaction.Commit();
}

void SqliteThrottleStore::Forget(const std::string& key)
{
    auto db = _pool.Acquire();
    db->Execute("DELETE FROM throttle WHERE key = ?", key);
}

} // namespace service
