/*
 * Keeps one row of packed landmarks per media in a PostgreSQL table and reads the rows back in
 * version order. The constructor creates the schema, Save upserts a row under a fresh version, and
 * Load is LoadNewer started from zero. All calls share one connection, so a mutex serialises them
 * within the process, while advisory locks order the writers across processes.
 */
#include "service/recognition/PostgresFingerprintStore.h"

#include "service/recognition/RecognitionStore.h"

namespace service::recognition {

namespace {

// Advisory lock numbers of our own: one for the table's creation, one that orders the saves.
constexpr std::int64_t schemaLock = 0x51756f72696e02;
constexpr std::int64_t saveLock = 0x51756f72696e03;
// Rows per round trip while loading: a thousand hours of fingerprints are gigabytes, read a
// few megabytes at a time.
constexpr std::int64_t loadBatch = 32;

} // namespace

PostgresFingerprintStore::PostgresFingerprintStore(const std::string& url, std::int64_t settingsSignature)
    : _settingsSignature(settingsSignature)
    , _connection(url)
{
    PgTransaction transaction(_connection);
    // IF NOT EXISTS alone does not stop two processes starting together from colliding in the
    // catalogue; the lock makes the second wait until the first has committed.
    _connection.Query("SELECT pg_advisory_xact_lock($1)", schemaLock);
    _connection.ExecuteScript(
        "CREATE TABLE IF NOT EXISTS recognition_media ("
        " media_guid TEXT PRIMARY KEY,"
        " settings BIGINT NOT NULL,"
        " seconds DOUBLE PRECISION NOT NULL,"
        " frames BIGINT NOT NULL,"
        " landmarks BYTEA NOT NULL,"
        " version BIGINT NOT NULL);"
        "CREATE INDEX IF NOT EXISTS recognition_media_version ON recognition_media (version);"
        "CREATE SEQUENCE IF NOT EXISTS recognition_media_versions;");
    transaction.Commit();
}

// Saving a media again replaces its row, settings included, and gives it a higher version, so
// followers receive it again and a stale row becomes current.
std::uint64_t PostgresFingerprintStore::Save(const std::string& mediaGuid, const Fingerprint& fingerprint)
{
    // Packed before the mutex is taken, so other threads do not wait for it.
    const std::vector<std::uint8_t> blob = PackLandmarks(fingerprint.landmarks);
    std::lock_guard lock(_mutex);
    PgTransaction transaction(_connection);
    // Held until the transaction ends. Otherwise version 8 could commit before version 7, and a
    // reader already at 8 would never ask for 7.
    _connection.Query("SELECT pg_advisory_xact_lock($1)", saveLock);
    auto saved = _connection.Query(
        "INSERT INTO recognition_media (media_guid, settings, seconds, frames, landmarks, version)"
        " VALUES ($1, $2, $3, $4, $5, nextval('recognition_media_versions')) ON CONFLICT (media_guid) DO "
        "UPDATE SET"
        " settings = EXCLUDED.settings, seconds = EXCLUDED.seconds, frames = EXCLUDED.frames,"
        " landmarks = EXCLUDED.landmarks, version = EXCLUDED.version RETURNING version",
        mediaGuid, _settingsSignature, fingerprint.seconds, static_cast<std::int64_t>(fingerprint.frameCount),
        blob);
    if (!saved.Next())
        throw StoreError("a fingerprint save returned no version");
    const auto version = static_cast<std::uint64_t>(saved.Int(0));
    transaction.Commit();
    return version;
}

std::uint64_t PostgresFingerprintStore::Load(const Use& use)
{
    // The sequence starts at 1, so 0 lies below every row.
    return LoadNewer(0, [&](const std::string& guid, Fingerprint&& fingerprint, std::uint64_t) {
        use(guid, std::move(fingerprint));
    });
}

// Calls `use` with the mutex held, so it must not call back into this store. Returns the version
// passed in when nothing is newer.
std::uint64_t PostgresFingerprintStore::LoadNewer(
    std::uint64_t version, const std::function<void(const std::string&, Fingerprint&&, std::uint64_t)>& use)
{
    std::lock_guard lock(_mutex);
    for (;;) {
        // Rows of other settings are skipped but still move the version on.
        auto rows = _connection.Query("SELECT media_guid, seconds, frames, landmarks, version, settings = $2"
                                      " FROM recognition_media WHERE version > $1 ORDER BY version LIMIT $3",
            static_cast<std::int64_t>(version), _settingsSignature, loadBatch);
        int count = 0;
        while (rows.Next()) {
            ++count;
            // Advanced before the settings check: a full batch of skipped rows would otherwise be
            // read again forever.
            version = static_cast<std::uint64_t>(rows.Int(4));
            if (rows.Int(5) == 0)
                continue;
            Fingerprint fingerprint;
            fingerprint.seconds = rows.Real(1);
            fingerprint.frameCount = static_cast<int>(rows.Int(2));
            const std::vector<std::uint8_t> blob = rows.Blob(3);
            fingerprint.landmarks = UnpackLandmarks(blob.data(), blob.size());
            use(rows.Text(0), std::move(fingerprint), version);
        }
        // A short batch is the last: 70 rows come as 32, 32 and 6, while 64 take a third, empty
        // read.
        if (count < loadBatch)
            return version;
    }
}

// Counts the rows that loading skips until their media are saved again under the current settings.
std::size_t PostgresFingerprintStore::StaleCount()
{
    std::lock_guard lock(_mutex);
    auto rows = _connection.Query(
        "SELECT count(*) FROM recognition_media WHERE settings <> $1", _settingsSignature);
    return rows.Next() ? static_cast<std::size_t>(rows.Int(0)) : 0;
}

} // namespace service::recognition
