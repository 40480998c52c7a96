/*
 * Holds the schema as an ordered list of SQL scripts and runs those that a SQLite file still
 * lacks. A script's place is its version: the one at index 0 leads to version 1, and the length of
 * the list is the newest version. ApplyMigrations starts from the highest number in service_schema
 * and commits each step together with its version row, so a step that fails leaves the recorded
 * version where it was. MigrationScripts shows the same list to other engines, which keeps their
 * numbering in step.
 */
#include "service/store/Migrations.h"

#include <array>

namespace service {

namespace {

// Append new steps; never edit one that has shipped.
constexpr std::array migrations {
    R"sql(
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);

CREATE TABLE user_keys (
  guid TEXT PRIMARY KEY,
  device_id TEXT NOT NULL UNIQUE,
  creation_time INTEGER NOT NULL);

CREATE TABLE profiles (
  guid TEXT PRIMARY KEY,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  name TEXT NOT NULL,
  surname TEXT NOT NULL,
  birthday TEXT NOT NULL,
  gender TEXT NOT NULL,
  country_code INTEGER NOT NULL,
  allow_comms INTEGER NOT NULL,
  creation_time INTEGER NOT NULL);

CREATE TABLE sessions (
  guid TEXT PRIMARY KEY,
  user_key TEXT NOT NULL REFERENCES user_keys(guid),
  locale TEXT NOT NULL,
  app_version TEXT NOT NULL,
  client_address TEXT NOT NULL,
  creation_time INTEGER NOT NULL,
  last_access_time INTEGER NOT NULL,
  must_upgrade INTEGER NOT NULL,
  profile_guid TEXT REFERENCES profiles(guid) ON DELETE SET NULL);
CREATE INDEX sessions_profile ON sessions(profile_guid);

CREATE TABLE pictures (
  id TEXT PRIMARY KEY,
  file_name TEXT NOT NULL DEFAULT '',
  recipe TEXT NOT NULL DEFAULT '');

CREATE TABLE brands (
  guid TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  icon_picture TEXT NOT NULL);

CREATE TABLE retailers (
  guid TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  image_picture TEXT NOT NULL);

CREATE TABLE media (
  guid TEXT PRIMARY KEY,
  media_type INTEGER NOT NULL,
  title TEXT NOT NULL,
  title_folded TEXT NOT NULL,
  description TEXT NOT NULL,
  cast_text TEXT NOT NULL,
  director TEXT NOT NULL,
  duration INTEGER NOT NULL,
  production_year INTEGER NOT NULL,
  register_time INTEGER NOT NULL,
  icon_picture TEXT NOT NULL,
  bg_picture TEXT NOT NULL,
  series_guid TEXT REFERENCES media(guid),
  season_number INTEGER NOT NULL,
  chapter_number TEXT NOT NULL,
  number_of_seasons INTEGER NOT NULL);
CREATE INDEX media_series ON media(series_guid, season_number);
CREATE INDEX media_register ON media(register_time);

CREATE TABLE products (
  guid TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  description TEXT NOT NULL,
  brand_guid TEXT NOT NULL REFERENCES brands(guid),
  icon_picture TEXT NOT NULL,
  outstanding INTEGER NOT NULL);

CREATE TABLE purchase_links (
  guid TEXT PRIMARY KEY,
  product_guid TEXT NOT NULL REFERENCES products(guid),
  retailer_guid TEXT NOT NULL REFERENCES retailers(guid),
  price REAL NOT NULL,
  currency TEXT NOT NULL,
  url TEXT NOT NULL,
  position INTEGER NOT NULL);
CREATE INDEX purchase_links_product ON purchase_links(product_guid, position);

CREATE TABLE timeline (
  id INTEGER PRIMARY KEY,
  media_guid TEXT NOT NULL REFERENCES media(guid),
  product_guid TEXT NOT NULL,
  time REAL NOT NULL,
  similarity INTEGER NOT NULL,
  outstanding INTEGER NOT NULL);
CREATE INDEX timeline_media ON timeline(media_guid, time, id);
CREATE INDEX timeline_product ON timeline(product_guid);

CREATE TABLE soundtracks (
  media_guid TEXT PRIMARY KEY REFERENCES media(guid),
  seed INTEGER NOT NULL,
  seconds REAL NOT NULL);

CREATE TABLE media_views (
  id INTEGER PRIMARY KEY,
  media_guid TEXT NOT NULL,
  user_key TEXT NOT NULL,
  profile_guid TEXT,
  time INTEGER NOT NULL);
CREATE INDEX media_views_time ON media_views(time, media_guid);
CREATE INDEX media_views_user ON media_views(user_key, time);
CREATE INDEX media_views_profile ON media_views(profile_guid, time);

CREATE TABLE product_views (
  id INTEGER PRIMARY KEY,
  product_guid TEXT NOT NULL,
  link_guid TEXT,
  user_key TEXT NOT NULL,
  profile_guid TEXT,
  time INTEGER NOT NULL);
CREATE INDEX product_views_time ON product_views(time, product_guid);
CREATE INDEX product_views_user ON product_views(user_key, time);
CREATE INDEX product_views_profile ON product_views(profile_guid, time);

CREATE TABLE favourites (
  profile_guid TEXT NOT NULL REFERENCES profiles(guid) ON DELETE CASCADE,
  product_guid TEXT NOT NULL REFERENCES products(guid),
  time INTEGER NOT NULL,
  PRIMARY KEY (profile_guid, product_guid));

CREATE TABLE password_resets (
  token_hash TEXT PRIMARY KEY,
  profile_guid TEXT NOT NULL REFERENCES profiles(guid) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL,
  used INTEGER NOT NULL DEFAULT 0);

CREATE TABLE texts (id INTEGER NOT NULL, locale TEXT NOT NULL, text TEXT NOT NULL, PRIMARY KEY (id, locale));
CREATE TABLE phrases (id INTEGER NOT NULL, locale TEXT NOT NULL, text TEXT NOT NULL, PRIMARY KEY (id, locale));
CREATE TABLE countries (
  code INTEGER NOT NULL,
  locale TEXT NOT NULL,
  name TEXT NOT NULL,
  name_folded TEXT NOT NULL,
  PRIMARY KEY (code, locale));
)sql",
    R"sql(
CREATE TABLE throttle (
  key TEXT PRIMARY KEY,
  window_start INTEGER NOT NULL,
  attempts INTEGER NOT NULL);
CREATE INDEX throttle_window ON throttle(window_start);
)sql",
    // Expired sessions are deleted by their creation time.
    R"sql(
CREATE INDEX sessions_created ON sessions(creation_time);
)sql",
    // A new session looks up the last one of its user key, to keep its login.
    R"sql(
CREATE INDEX sessions_user_key ON sessions(user_key, creation_time);
)sql",
};

// Creates the version table when it is missing, so it also works on a new file. Each step adds a
// row instead of changing one, so the highest number is the current version.
int CurrentVersion(SqliteConnection& connection)
{
    connection.ExecuteScript("CREATE TABLE IF NOT EXISTS service_schema (version INTEGER NOT NULL)");
    auto cursor = connection.Query("SELECT MAX(version) FROM service_schema");
    // MAX over an empty table still returns one row, holding NULL; that is the case of a database
    // with no step applied yet, and counts as version 0.
    if (!cursor.Next() || cursor.IsNull(0))
        return 0;
    return static_cast<int>(cursor.Int(0));
}

} // namespace

// The span refers to the static array above and stays valid for the whole run. Its order is part
// of the contract, as inserting or moving a script would renumber the ones after it.
std::span<const char* const> MigrationScripts()
{
    return migrations;
}

int LatestSchemaVersion()
{
    // Derived from the list, so appending a script is all it takes to raise the version; the four
    // scripts here make it 4.
    return static_cast<int>(migrations.size());
}

void ApplyMigrations(SqliteConnection& connection)
{
    // The version reached is also the index of the next script. A database at version 2 runs
    // indexes 2 and 3 and records 3 and 4; one already at 4 or beyond skips the loop.
    for (int version = CurrentVersion(connection); version < LatestSchemaVersion(); ++version) {
        // One transaction per step, so the steps finished before a failure remain and the next
        // start resumes after them. The `continue` below leaves without a commit, having nothing
        // of its own to keep.
        Transaction transaction(connection);
        // Re-read under the write lock: another process may have migrated meanwhile.
        if (CurrentVersion(connection) > version)
            continue;
        connection.ExecuteScript(migrations[static_cast<std::size_t>(version)]);
        // Written in the same transaction as the script. If the two could be separated, an
        // interruption between them would run the script again, and its CREATE TABLE would fail on
        // tables that already exist.
        connection.Execute("INSERT INTO service_schema (version) VALUES (?)", version + 1);
        transaction.Commit();
    }
    // There are no downward steps, so a database at version 5 is refused by code that knows 4.
    // Asking again after the loop also catches a newer process that raised the version while the
    // loop ran.
    if (CurrentVersion(connection) > LatestSchemaVersion())
        throw StoreError("the database was written by a newer service (schema version "
            + std::to_string(CurrentVersion(connection)) + ")");
}

} // namespace service
