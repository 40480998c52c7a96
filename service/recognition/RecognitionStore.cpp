/*
 * Keeps fingerprints in an SQLite table, one row per media, and hands them back row by row. Pack
 * and Unpack turn landmarks into a byte blob and back, Save inserts or replaces a row, and Load
 * streams the rows whose settings value equals this store's. The connection is opened without
 * SQLite's own mutex, so Save and Load share one lock around it and its prepared statements.
 */
#include "service/recognition/RecognitionStore.h"

#include <sqlite3.h>

#include <stdexcept>

namespace service::recognition {
namespace {

constexpr int kBusyTimeoutMs = 5000; // other connections of the service write the same file
constexpr std::size_t kBytesPerLandmark = 8;

std::vector<std::uint8_t> Pack(const std::vector<Landmark>& landmarks)
{
    // Hash before frame, low byte first whatever the machine: a hash of 0x01020304 is stored as 04
    // 03 02 01. Unpack relies on this exact layout.
    std::vector<std::uint8_t> bytes(landmarks.size() * kBytesPerLandmark);
    std::size_t at = 0;
    for (const Landmark& landmark : landmarks) {
        for (std::uint32_t value : { landmark.hash, landmark.frame })
            for (int shift = 0; shift < 32; shift += 8)
                bytes[at++] = static_cast<std::uint8_t>(value >> shift);
    }
    return bytes;
}

std::vector<Landmark> Unpack(const std::uint8_t* bytes, std::size_t size)
{
    // The division drops an incomplete tail: 20 bytes give two landmarks. An empty blob arrives as
    // a null pointer with size 0, and the loop then reads nothing.
    std::vector<Landmark> landmarks(size / kBytesPerLandmark);
    auto read = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8)
            | (static_cast<std::uint32_t>(bytes[at + 2]) << 16)
            | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    };
    for (std::size_t i = 0; i < landmarks.size(); ++i)
        landmarks[i] = { read(i * kBytesPerLandmark), read(i * kBytesPerLandmark + 4) };
    return landmarks;
}

} // namespace

RecognitionStore::RecognitionStore(const std::string& databasePath, std::int64_t settingsSignature)
    : settingsSignature_(settingsSignature)
{
    if (sqlite3_open_v2(databasePath.c_str(), &db_,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        // A failed open usually still yields a handle that has to be closed, and the message is
        // copied first because it belongs to that handle.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("Cannot open recognition database " + databasePath + ": " + message);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A constructor that throws gets no destructor call, so the handles are released here.
    // Finalizing a null statement does nothing, which covers a failure before either was prepared.
    try {
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=NORMAL");
        Execute("CREATE TABLE IF NOT EXISTS recognition_media ("
                " media_guid TEXT PRIMARY KEY,"
                " settings INTEGER NOT NULL,"
                " seconds REAL NOT NULL,"
                " frames INTEGER NOT NULL,"
                " landmarks BLOB NOT NULL)");
        // Preparing needs the table to exist, so it follows the CREATE. The upsert keeps the rowid
        // of an existing row, so a media saved again holds its place in Load's order.
        if (sqlite3_prepare_v2(db_,
                "INSERT INTO recognition_media (media_guid, settings, seconds, frames, landmarks) VALUES (?, "
                "?, ?, ?, ?)"
                " ON CONFLICT(media_guid) DO UPDATE SET settings = excluded.settings, seconds = "
                "excluded.seconds,"
                " frames = excluded.frames, landmarks = excluded.landmarks",
                -1, &save_, nullptr)
            != SQLITE_OK)
            Fail("preparing the fingerprint insert");
        if (sqlite3_prepare_v2(db_,
                "SELECT media_guid, seconds, frames, landmarks FROM recognition_media WHERE settings = ? "
                "ORDER BY rowid",
                -1, &load_, nullptr)
            != SQLITE_OK)
            Fail("preparing the fingerprint query");
    } catch (...) {
        sqlite3_finalize(save_);
        sqlite3_finalize(load_);
        sqlite3_close(db_);
        throw;
    }
}

RecognitionStore::~RecognitionStore()
{
    sqlite3_finalize(save_);
    sqlite3_finalize(load_);
    sqlite3_close(db_);
}

void RecognitionStore::Execute(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The text is SQLite's own allocation, so it is copied and then freed before the throw.
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw std::runtime_error(std::string("Recognition database failed running ") + sql + ": " + message);
    }
}

void RecognitionStore::Fail(const std::string& doing) const
{
    throw std::runtime_error("Recognition database failed " + doing + ": " + sqlite3_errmsg(db_));
}

void RecognitionStore::Save(const std::string& mediaGuid, const Fingerprint& fingerprint)
{
    const std::vector<std::uint8_t> blob = Pack(fingerprint.landmarks);
    std::lock_guard lock(mutex_);
    sqlite3_reset(save_);
    sqlite3_clear_bindings(save_);
    sqlite3_bind_text(save_, 1, mediaGuid.data(), static_cast<int>(mediaGuid.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(save_, 2, settingsSignature_);
    sqlite3_bind_double(save_, 3, fingerprint.seconds);
    sqlite3_bind_int64(save_, 4, fingerprint.frameCount);
    // An empty blob pointer would bind NULL, which the column refuses.
    static const std::uint8_t none = 0;
    // SQLITE_STATIC makes no copy, so blob has to live until the step is done.
    sqlite3_bind_blob64(save_, 5, blob.empty() ? &none : blob.data(), blob.size(), SQLITE_STATIC);
    const int result = sqlite3_step(save_);
    sqlite3_reset(save_);
    if (result != SQLITE_DONE)
        Fail("saving the fingerprints of " + mediaGuid);
}

void RecognitionStore::Load(const std::function<void(const std::string&, Fingerprint&&)>& use)
{
    // The lock is held while use runs, so use must not call Save or Load on this store: the mutex
    // is not recursive.
    std::lock_guard lock(mutex_);
    // Also clears a read left half way when use threw in an earlier call.
    sqlite3_reset(load_);
    sqlite3_bind_int64(load_, 1, settingsSignature_);
    int result;
    while ((result = sqlite3_step(load_)) == SQLITE_ROW) {
        // Column pointers last only until the next step, so the guid is copied and the blob
        // unpacked before moving on.
        const std::string guid(reinterpret_cast<const char*>(sqlite3_column_text(load_, 0)),
            static_cast<std::size_t>(sqlite3_column_bytes(load_, 0)));
        Fingerprint fingerprint;
        fingerprint.seconds = sqlite3_column_double(load_, 1);
        fingerprint.frameCount = static_cast<int>(sqlite3_column_int64(load_, 2));
        const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(load_, 3));
        fingerprint.landmarks = Unpack(blob, static_cast<std::size_t>(sqlite3_column_bytes(load_, 3)));
        use(guid, std::move(fingerprint));
    }
    sqlite3_reset(load_);
    if (result != SQLITE_DONE)
        Fail("loading fingerprints");
}

} // namespace service::recognition
