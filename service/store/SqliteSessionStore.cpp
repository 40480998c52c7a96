/*
 * Keeps one user key per device and the sessions opened under those keys. Each method borrows a
 * pooled connection for its own duration and binds its arguments as statement parameters. Both
 * session lookups pass their row through one reader, which counts on their SELECT lists naming the
 * same columns in the same order. Times come from the caller; no clock is read here.
 */
#include "service/store/SqliteSessionStore.h"

namespace service {

namespace {

// Columns are read by position: a new one goes into both SELECT lists and in here at the same
// index.
SessionRecord ReadSession(const Cursor& cursor)
{
    SessionRecord session;
    session.guid = cursor.Text(0);
    session.userKey = cursor.Text(1);
    session.locale = cursor.Text(2);
    session.appVersion = cursor.Text(3);
    session.clientAddress = cursor.Text(4);
    session.creationTime = cursor.Int(5);
    session.lastAccessTime = cursor.Int(6);
    session.mustUpgrade = cursor.Int(7) != 0;
    session.profileGuid = cursor.OptionalText(8);
    return session;
}

} // namespace

// Inserts first and reads back after, so that callers racing on one device get the same key: if d1
// already holds k1, a call with k2 inserts nothing and returns k1. The conflict clause needs a
// unique device_id.
std::string SqliteSessionStore::UserKeyForDevice(
    const std::string& deviceId, const std::string& newKey, std::int64_t now)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO user_keys (guid, device_id, creation_time) VALUES (?, ?, ?) ON "
                "CONFLICT(device_id) DO NOTHING",
        newKey, deviceId, now);
    auto cursor = db->Query("SELECT guid FROM user_keys WHERE device_id = ?", deviceId);
    if (!cursor.Next())
        throw StoreError("user key vanished for a device");
    return cursor.Text(0);
}

bool SqliteSessionStore::UserKeyExists(const std::string& userKey)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT 1 FROM user_keys WHERE guid = ?", userKey);
    return cursor.Next();
}

void SqliteSessionStore::InsertSession(const SessionRecord& s)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO sessions (guid, user_key, locale, app_version, client_address, creation_time, "
                "last_access_time, must_upgrade, profile_guid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        s.guid, s.userKey, s.locale, s.appVersion, s.clientAddress, s.creationTime, s.lastAccessTime,
        s.mustUpgrade, s.profileGuid);
}

std::optional<SessionRecord> SqliteSessionStore::FindSession(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT guid, user_key, locale, app_version, client_address, creation_time, "
                            "last_access_time, must_upgrade, profile_guid FROM sessions WHERE guid = ?",
        guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadSession(cursor);
}

// An unknown guid updates no row and reports nothing.
void SqliteSessionStore::TouchSession(const std::string& guid, std::int64_t now)
{
    auto db = _pool.Acquire();
    db->Execute("UPDATE sessions SET last_access_time = ? WHERE guid = ?", now, guid);
}

void SqliteSessionStore::SetSessionProfile(
    const std::string& guid, const std::optional<std::string>& profileGuid)
{
    auto db = _pool.Acquire();
    db->Execute("UPDATE sessions SET profile_guid = ? WHERE guid = ?", profileGuid, guid);
}

// Newest by creation, not by last use, so TouchSession has no bearing on the choice.
std::optional<SessionRecord> SqliteSessionStore::NewestSessionOfUserKey(const std::string& userKey)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT guid, user_key, locale, app_version, client_address, creation_time, "
                            "last_access_time, must_upgrade, profile_guid FROM sessions WHERE user_key = ? "
                            "ORDER BY creation_time DESC LIMIT 1",
        userKey);
    if (!cursor.Next())
        return std::nullopt;
    return ReadSession(cursor);
}

std::size_t SqliteSessionStore::CountSessions(std::int64_t createdSince, std::int64_t usedSince)
{
    auto db = _pool.Acquire();
    auto cursor
        = db->Query("SELECT COUNT(*) FROM sessions WHERE creation_time >= ? AND last_access_time >= ?",
            createdSince, usedSince);
    // COUNT(*) without GROUP BY yields exactly one row, so the result of Next needs no check.
    cursor.Next();
    return static_cast<std::size_t>(cursor.Int(0));
}

std::size_t SqliteSessionStore::DeleteSessionsCreatedBefore(std::int64_t createdBefore)
{
    auto db = _pool.Acquire();
    // Strictly before: a session created at exactly createdBefore stays.
    db->Execute("DELETE FROM sessions WHERE creation_time < ?", createdBefore);
    // SQLite keeps this count per connection, so it is read while db is still held.
    return static_cast<std::size_t>(db->Changes());
}

} // namespace service
