/*
 * Keeps sessions, accounts, favourites, reference texts, settings and throttle counters in
 * PostgreSQL. PostgresStore owns the connection pool and migrates the schema on construction, then
 * Domains hands out the stores by subject. Each store method acquires a pooled connection for its
 * own duration, sends its values as parameters and turns rows into records by column position.
 * Work that must hold across processes is done in single statements with ON CONFLICT or RETURNING,
 * and changes spanning several statements run inside a PgTransaction.
 */
#include "service/store/PostgresStore.h"

#include "service/store/PostgresMigrations.h"
#include "service/store/SqliteRows.h"
#include "service/store/TextFolding.h"

namespace service {

namespace {

// Rows older than the longest window anyone uses are of no more use.
constexpr std::int64_t staleThrottleSeconds = 24 * 3600;

// ReadProfile reads these by position, so a column added or moved here must be changed there too.
constexpr const char* profileColumns
    = "guid, email, password_hash, name, surname, birthday, gender, country_code, "
      "allow_comms, creation_time";

ProfileRecord ReadProfile(const PgCursor& cursor)
{
    ProfileRecord profile;
    profile.guid = cursor.Text(0);
    profile.email = cursor.Text(1);
    profile.passwordHash = cursor.Text(2);
    profile.name = cursor.Text(3);
    profile.surname = cursor.Text(4);
    profile.birthday = cursor.Text(5);
    profile.gender = cursor.Text(6);
    profile.countryCode = static_cast<int>(cursor.Int(7));
    profile.allowComms = cursor.Int(8) != 0;
    profile.creationTime = cursor.Int(9);
    return profile;
}

// The order matches the column lists in FindSession and NewestSessionOfUserKey, which must change
// together with these indexes. Only the profile guid keeps NULL apart from an empty string, since
// a session without a profile is a normal state.
SessionRecord ReadSession(const PgCursor& cursor)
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

// Migration finishes before the constructor returns, so callers of the finished store meet the
// current schema. A failed connection or a database with a newer schema version throws StoreError
// from here.
PostgresStore::PostgresStore(const std::string& url, std::size_t maxConnections)
    : _pool(url, maxConnections)
{
    auto connection = _pool.Acquire();
    ApplyMigrations(*connection);
}

Stores PostgresStore::Domains()
{
    // The order must match what Stores expects.
    return Stores { _catalogue, _views, _sessions, _accounts, _favourites, _texts, _settings, _throttle };
}

// Returns the device's one key, creating it if needed. The insert does nothing when the device
// already has a key, and the select then reads whichever key is stored. If two processes offer
// keys A and B for a new device and A lands first, both return A, so callers must use the result
// and not newKey.
std::string PgSessionStore::UserKeyForDevice(
    const std::string& deviceId, const std::string& newKey, std::int64_t now)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO user_keys (guid, device_id, creation_time) VALUES ($1, $2, $3) "
                "ON CONFLICT (device_id) DO NOTHING",
        newKey, deviceId, now);
    auto cursor = db->Query("SELECT guid FROM user_keys WHERE device_id = $1", deviceId);
    if (!cursor.Next())
        throw StoreError("user key vanished for a device");
    return cursor.Text(0);
}

bool PgSessionStore::UserKeyExists(const std::string& userKey)
{
    auto db = _pool.Acquire();
    // The row's content does not matter; Next alone tells whether one was found.
    return db->Query("SELECT 1 FROM user_keys WHERE guid = $1", userKey).Next();
}

// A profileGuid without a value is stored as NULL, and mustUpgrade goes out as 1 or 0 to suit an
// integer column.
void PgSessionStore::InsertSession(const SessionRecord& s)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO sessions (guid, user_key, locale, app_version, client_address, creation_time, "
                "last_access_time, must_upgrade, profile_guid) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
        s.guid, s.userKey, s.locale, s.appVersion, s.clientAddress, s.creationTime, s.lastAccessTime,
        s.mustUpgrade, s.profileGuid);
}

std::optional<SessionRecord> PgSessionStore::FindSession(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT guid, user_key, locale, app_version, client_address, creation_time, "
                            "last_access_time, must_upgrade, profile_guid FROM sessions WHERE guid = $1",
        guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadSession(cursor);
}

// An unknown guid matches no row and passes silently.
void PgSessionStore::TouchSession(const std::string& guid, std::int64_t now)
{
    auto db = _pool.Acquire();
    db->Execute("UPDATE sessions SET last_access_time = $1 WHERE guid = $2", now, guid);
}

// Passing no profile guid writes NULL, which detaches the session from its profile while keeping
// the session itself.
void PgSessionStore::SetSessionProfile(const std::string& guid, const std::optional<std::string>& profileGuid)
{
    auto db = _pool.Acquire();
    db->Execute("UPDATE sessions SET profile_guid = $1 WHERE guid = $2", profileGuid, guid);
}

std::optional<SessionRecord> PgSessionStore::NewestSessionOfUserKey(const std::string& userKey)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT guid, user_key, locale, app_version, client_address, creation_time, "
                            "last_access_time, must_upgrade, profile_guid FROM sessions WHERE user_key = $1 "
                            "ORDER BY creation_time DESC LIMIT 1",
        userKey);
    if (!cursor.Next())
        return std::nullopt;
    return ReadSession(cursor);
}

// Both bounds are inclusive and both must hold: with createdSince 100 and usedSince 200, a session
// created at 100 and last used at 200 counts, one last used at 199 does not.
std::size_t PgSessionStore::CountSessions(std::int64_t createdSince, std::int64_t usedSince)
{
    auto db = _pool.Acquire();
    auto cursor
        = db->Query("SELECT COUNT(*) FROM sessions WHERE creation_time >= $1 AND last_access_time >= $2",
            createdSince, usedSince);
    // COUNT without GROUP BY gives exactly one row, even for an empty table, so the result of Next
    // needs no check. The call is still needed, as the cursor starts before the first row.
    cursor.Next();
    return static_cast<std::size_t>(cursor.Int(0));
}

// Returns the number of rows removed. A session created exactly at createdBefore stays.
std::size_t PgSessionStore::DeleteSessionsCreatedBefore(std::int64_t createdBefore)
{
    auto db = _pool.Acquire();
    return static_cast<std::size_t>(
        db->Execute("DELETE FROM sessions WHERE creation_time < $1", createdBefore));
}

bool PgAccountStore::InsertProfile(const ProfileRecord& p)
{
    auto db = _pool.Acquire();
    return db->Execute("INSERT INTO profiles (guid, email, email_key, password_hash, name, surname, "
                       "birthday, gender, "
                       "country_code, allow_comms, creation_time) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, "
                       "$9, $10, $11) "
                       "ON CONFLICT (email_key) DO NOTHING",
               p.guid, p.email, LowerAscii(p.email), p.passwordHash, p.name, p.surname, p.birthday, p.gender,
               p.countryCode, p.allowComms, p.creationTime)
        > 0;
}

std::optional<ProfileRecord> PgAccountStore::FindProfile(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query(std::string("SELECT ") + profileColumns + " FROM profiles WHERE guid = $1", guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadProfile(cursor);
}

// The address must be folded with the same LowerAscii as in InsertProfile, or stored profiles
// would no longer be found.
std::optional<ProfileRecord> PgAccountStore::FindProfileByEmail(const std::string& email)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query(
        std::string("SELECT ") + profileColumns + " FROM profiles WHERE email_key = $1", LowerAscii(email));
    if (!cursor.Next())
        return std::nullopt;
    return ReadProfile(cursor);
}

// Email, password hash and creation time are left alone, so changes to those fields of the record
// are not saved here. Changing email would also mean changing email_key.
void PgAccountStore::UpdateProfile(const ProfileRecord& p)
{
    auto db = _pool.Acquire();
    db->Execute("UPDATE profiles SET name = $1, surname = $2, birthday = $3, gender = $4, country_code = $5, "
                "allow_comms = $6 WHERE guid = $7",
        p.name, p.surname, p.birthday, p.gender, p.countryCode, p.allowComms, p.guid);
}

void PgAccountStore::SetPasswordHash(const std::string& profileGuid, const std::string& passwordHash)
{
    auto db = _pool.Acquire();
    db->Execute("UPDATE profiles SET password_hash = $1 WHERE guid = $2", passwordHash, profileGuid);
}

// Removes the profile together with its favourites and password resets, but keeps sessions and
// view records with their profile link cleared, so they no longer point to a person.
void PgAccountStore::DeleteProfile(const std::string& profileGuid)
{
    auto db = _pool.Acquire();
    // Declared after db, so on an exception the rollback runs before the connection handle is
    // destroyed. Without the transaction, a failure midway could leave a profile stripped of its
    // favourites but still present.
    PgTransaction transaction(*db);
    db->Execute("UPDATE sessions SET profile_guid = NULL WHERE profile_guid = $1", profileGuid);
    db->Execute("UPDATE media_views SET profile_guid = NULL WHERE profile_guid = $1", profileGuid);
    db->Execute("UPDATE product_views SET profile_guid = NULL WHERE profile_guid = $1", profileGuid);
    db->Execute("DELETE FROM favourites WHERE profile_guid = $1", profileGuid);
    db->Execute("DELETE FROM password_resets WHERE profile_guid = $1", profileGuid);
    // The profile goes last, once no row in the tables above refers to it.
    db->Execute("DELETE FROM profiles WHERE guid = $1", profileGuid);
    transaction.Commit();
}

// Takes the hash of the token; ConsumePasswordReset must be given the same hash to find the row.
void PgAccountStore::InsertPasswordReset(
    const std::string& tokenHash, const std::string& profileGuid, std::int64_t expiresAt)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO password_resets (token_hash, profile_guid, expires_at) VALUES ($1, $2, $3)",
        tokenHash, profileGuid, expiresAt);
}

// Marks the token as used and returns the profile it belongs to. An unknown, spent or expired
// token gives no value, without telling which. Expiry is strict: a token with expires_at 500 works
// at 499 and is refused at 500.
std::optional<std::string> PgAccountStore::ConsumePasswordReset(
    const std::string& tokenHash, std::int64_t now)
{
    auto db = _pool.Acquire();
    // One statement: two processes spending the same token cannot both win.
    auto cursor = db->Query("UPDATE password_resets SET used = 1 WHERE token_hash = $1 AND used = 0 "
                            "AND expires_at > $2 RETURNING profile_guid",
        tokenHash, now);
    if (!cursor.Next())
        return std::nullopt;
    return cursor.Text(0);
}

bool PgFavouriteStore::IsFavourite(const std::string& profileGuid, const std::string& productGuid)
{
    auto db = _pool.Acquire();
    return db
        ->Query("SELECT 1 FROM favourites WHERE profile_guid = $1 AND product_guid = $2", profileGuid,
            productGuid)
        .Next();
}

// Both directions can be repeated without harm. Adding a product that is already a favourite keeps
// its first time, so it does not move to the top of the list, and removing an absent one deletes
// nothing.
void PgFavouriteStore::SetFavourite(
    const std::string& profileGuid, const std::string& productGuid, bool favourite, std::int64_t now)
{
    auto db = _pool.Acquire();
    if (favourite)
        db->Execute("INSERT INTO favourites (profile_guid, product_guid, time) VALUES ($1, $2, $3) "
                    "ON CONFLICT (profile_guid, product_guid) DO NOTHING",
            profileGuid, productGuid, now);
    else
        db->Execute(
            "DELETE FROM favourites WHERE profile_guid = $1 AND product_guid = $2", profileGuid, productGuid);
}

std::vector<ProductRecord> PgFavouriteStore::Favourites(const std::string& profileGuid, PageRequest page)
{
    auto db = _pool.Acquire();
    // The rowid settles the order of favourites added in the same second. Without a fixed order
    // among them, LIMIT and OFFSET could repeat or skip a product between pages.
    return ReadProducts(db->Query(std::string("SELECT ") + productColumns
            + " FROM products p JOIN favourites f ON f.product_guid = p.guid WHERE f.profile_guid = $1 "
              "ORDER BY f.time DESC, f.rowid DESC LIMIT $2 OFFSET $3",
        profileGuid, page.pageSize, RowOffset(page)));
}

// No value means there is no text for this id in exactly this locale; no other locale is tried
// here.
std::optional<std::string> PgTextStore::Text(int id, const std::string& locale)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT text FROM texts WHERE id = $1 AND locale = $2", id, locale);
    if (!cursor.Next())
        return std::nullopt;
    return cursor.Text(0);
}

std::vector<std::string> PgTextStore::Phrases(const std::string& locale)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT text FROM phrases WHERE locale = $1 ORDER BY id", locale);
    std::vector<std::string> phrases;
    while (cursor.Next())
        phrases.push_back(cursor.Text(0));
    return phrases;
}

std::vector<CountryRecord> PgTextStore::Countries(const std::string& locale, PageRequest page)
{
    auto db = _pool.Acquire();
    // Collation "C" compares bytes, so the order does not depend on the locale the database was
    // created with. The code breaks ties between equal folded names and keeps the pages stable.
    auto cursor = db->Query("SELECT code, name FROM countries WHERE locale = $1 "
                            "ORDER BY name_folded COLLATE \"C\", code LIMIT $2 OFFSET $3",
        locale, page.pageSize, RowOffset(page));
    std::vector<CountryRecord> countries;
    while (cursor.Next())
        countries.push_back(CountryRecord { static_cast<int>(cursor.Int(0)), cursor.Text(1) });
    return countries;
}

// Inserts new entries and overwrites existing ones with the same id and locale, so the same data
// can be imported again. Entries missing from data are not deleted. The single transaction means
// other connections see either the old set or the whole new one.
void PgTextStore::ImportReferenceData(const ReferenceData& data)
{
    auto db = _pool.Acquire();
    PgTransaction transaction(*db);
    for (const auto& t : data.texts)
        db->Execute("INSERT INTO texts (id, locale, text) VALUES ($1, $2, $3) "
                    "ON CONFLICT (id, locale) DO UPDATE SET text = EXCLUDED.text",
            t.id, t.locale, t.text);
    for (const auto& t : data.phrases)
        db->Execute("INSERT INTO phrases (id, locale, text) VALUES ($1, $2, $3) "
                    "ON CONFLICT (id, locale) DO UPDATE SET text = EXCLUDED.text",
            t.id, t.locale, t.text);
    // Here t.id is the country code. The folded name is what Countries sorts by, so it is
    // rewritten whenever the name is.
    for (const auto& t : data.countries)
        db->Execute("INSERT INTO countries (code, locale, name, name_folded) VALUES ($1, $2, $3, $4) "
                    "ON CONFLICT (code, locale) DO UPDATE SET name = EXCLUDED.name, name_folded = "
                    "EXCLUDED.name_folded",
            t.id, t.locale, t.text, FoldForSearch(t.text));
    transaction.Commit();
}

std::optional<std::string> PgSettingStore::Setting(const std::string& key)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT value FROM settings WHERE key = $1", key);
    if (!cursor.Next())
        return std::nullopt;
    return cursor.Text(0);
}

void PgSettingStore::PutSetting(const std::string& key, const std::string& value)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO settings (key, value) VALUES ($1, $2) ON CONFLICT (key) DO UPDATE SET value = "
                "EXCLUDED.value",
        key, value);
}

// Returns the seconds left until the key may try again, or no value if it is not blocked. It only
// reads; attempts are recorded by Count.
std::optional<std::int64_t> PgThrottleStore::Blocked(
    const std::string& key, const ThrottleRule& rule, std::int64_t now)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT window_start, attempts FROM throttle WHERE key = $1", key);
    if (!cursor.Next())
        return std::nullopt;
    // With a limit of 5 and a window of 60 seconds started at 1000, the fifth attempt blocks the
    // key: at 1030 the result is 30, and at 1060 the key is free again. Count restarts the window
    // at that same moment, so the two comparisons must stay in step.
    const std::int64_t reopens = cursor.Int(0) + rule.windowSeconds;
    if (cursor.Int(1) < rule.limit || reopens <= now)
        return std::nullopt;
    return reopens - now;
}

// Records one attempt. A new key starts at 1; within the window the count grows and the start
// stays, and once the window has passed both begin afresh. Both CASE expressions see the row as it
// was before the update, so they take the same branch.
void PgThrottleStore::Count(const std::string& key, const ThrottleRule& rule, std::int64_t now)
{
    auto db = _pool.Acquire();
    // One statement, so attempts from several processes at once all count.
    db->Execute(
        "INSERT INTO throttle (key, window_start, attempts) VALUES ($1, $2, 1) "
        "ON CONFLICT (key) DO UPDATE SET "
        "attempts = CASE WHEN throttle.window_start + $3 <= $2 THEN 1 ELSE throttle.attempts + 1 END, "
        "window_start = CASE WHEN throttle.window_start + $3 <= $2 THEN $2 ELSE throttle.window_start END",
        key, now, rule.windowSeconds);
    // Clears old windows of all keys, not just this one, which keeps the table from growing
    // without end. A rule with a window longer than staleThrottleSeconds would lose its count
    // early, so raise that constant first.
    db->Execute("DELETE FROM throttle WHERE window_start < $1", now - staleThrottleSeconds);
}

// Drops the key's count and window, so Blocked finds no row and the next Count starts again at 1.
void PgThrottleStore::Forget(const std::string& key)
{
    auto db = _pool.Acquire();
    db->Execute("DELETE FROM throttle WHERE key = $1", key);
}

} // namespace service
