/*
 * Keeps profiles and password resets in SQLite, each method taking a connection from the pool for
 * its own statements. Emails are stored twice, as typed for display and in lower case as the key
 * that inserts and lookups go by, so both must fold them the same way. Work that touches several
 * rows or depends on an earlier read runs in a transaction.
 */
#include "service/store/SqliteAccountStore.h"

#include "service/store/SqliteRows.h"
#include "service/store/TextFolding.h"

namespace service {

namespace {

// The order here is a contract with ReadProfile, which reads by position. A new column belongs at
// the end, with a matching read there.
constexpr const char* profileColumns
    = "guid, email, password_hash, name, surname, birthday, gender, country_code, "
      "allow_comms, creation_time";

// The cursor must already stand on a row, so callers check Next() first.
ProfileRecord ReadProfile(const Cursor& cursor)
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

} // namespace

// Emails that differ only in ASCII case share one key, and the second insert is skipped without an
// error. The conflict clause names only that key, so it does not cover a clash on another column.
bool SqliteAccountStore::InsertProfile(const ProfileRecord& p)
{
    auto db = _pool.Acquire();
    db->Execute(
        "INSERT INTO profiles (guid, email, email_key, password_hash, name, surname, birthday, gender, "
        "country_code, allow_comms, creation_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT(email_key) DO NOTHING",
        p.guid, p.email, LowerAscii(p.email), p.passwordHash, p.name, p.surname, p.birthday, p.gender,
        p.countryCode, p.allowComms, p.creationTime);
    // 1 after an insert, 0 after a skipped one. It has to be asked on the same connection, before
    // another statement changes the count.
    return db->Changes() > 0;
}

std::optional<ProfileRecord> SqliteAccountStore::FindProfile(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query(Sql({ "SELECT ", profileColumns, " FROM profiles WHERE guid = ?" }), guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadProfile(cursor);
}

std::optional<ProfileRecord> SqliteAccountStore::FindProfileByEmail(const std::string& email)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query(
        Sql({ "SELECT ", profileColumns, " FROM profiles WHERE email_key = ?" }), LowerAscii(email));
    if (!cursor.Next())
        return std::nullopt;
    return ReadProfile(cursor);
}

// Leaves email, email key, password hash and creation time as they are, even if the record holds
// other values. An unknown guid changes nothing and is not reported.
void SqliteAccountStore::UpdateProfile(const ProfileRecord& p)
{
    auto db = _pool.Acquire();
    db->Execute("UPDATE profiles SET name = ?, surname = ?, birthday = ?, gender = ?, country_code = ?, "
                "allow_comms = ? WHERE guid = ?",
        p.name, p.surname, p.birthday, p.gender, p.countryCode, p.allowComms, p.guid);
}

void SqliteAccountStore::SetPasswordHash(const std::string& profileGuid, const std::string& passwordHash)
{
    auto db = _pool.Acquire();
    db->Execute("UPDATE profiles SET password_hash = ? WHERE guid = ?", passwordHash, profileGuid);
}

void SqliteAccountStore::DeleteProfile(const std::string& profileGuid)
{
    auto db = _pool.Acquire();
    // Groups the six statements, so that no reader finds a profile half removed.
    Transaction transaction(*db);
    // Sessions and views stay and only lose their profile: the sessions go on as logged out, and
    // the view counts do not drop.
    db->Execute("UPDATE sessions SET profile_guid = NULL WHERE profile_guid = ?", profileGuid);
    db->Execute("UPDATE media_views SET profile_guid = NULL WHERE profile_guid = ?", profileGuid);
    db->Execute("UPDATE product_views SET profile_guid = NULL WHERE profile_guid = ?", profileGuid);
    db->Execute("DELETE FROM favourites WHERE profile_guid = ?", profileGuid);
    db->Execute("DELETE FROM password_resets WHERE profile_guid = ?", profileGuid);
    db->Execute("DELETE FROM profiles WHERE guid = ?", profileGuid);
    transaction.Commit();
}

void SqliteAccountStore::InsertPasswordReset(
    const std::string& tokenHash, const std::string& profileGuid, std::int64_t expiresAt)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO password_resets (token_hash, profile_guid, expires_at) VALUES (?, ?, ?)",
        tokenHash, profileGuid, expiresAt);
}

// Unknown, used and expired tokens all give the same empty result. A token with expiry 100 still
// works at 99 but not at 100.
std::optional<std::string> SqliteAccountStore::ConsumePasswordReset(
    const std::string& tokenHash, std::int64_t now)
{
    auto db = _pool.Acquire();
    Transaction transaction(*db);
    std::optional<std::string> profile;
    {
        // The inner block ends the cursor's life before the update and the commit run on the same
        // connection.
        auto cursor = db->Query(
            "SELECT profile_guid FROM password_resets WHERE token_hash = ? AND used = 0 AND expires_at > ?",
            tokenHash, now);
        if (cursor.Next())
            profile = cursor.Text(0);
    }
    // The row is marked, not deleted, so a repeated call fails the used = 0 test.
    if (profile)
        db->Execute("UPDATE password_resets SET used = 1 WHERE token_hash = ?", tokenHash);
    transaction.Commit();
    return profile;
}

} // namespace service
