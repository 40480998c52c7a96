/*
 * Fingerprints go into a SQLite table and come back out through a callback. Save flattens the
 * landmarks to bytes and writes them with the signature given at construction; Load selects the
 * rows with that signature, rebuilds each fingerprint and hands it on, while StaleCount counts the
 * rows Load skips. The three share one connection and take the same mutex around it.
 */
#include "service/recognition/RecognitionStore.h"

namespace service::recognition {

constexpr std::size_t kBytesPerLandmark = 8;

std::vector<std::uint8_t> PackLandmarks(const std::vector<Landmark>& landmarks)
{
    std::vector<std::uint8_t> bytes(landmarks.size() * kBytesPerLandmark);
    std::size_t at = 0;
    for (const Landmark& landmark : landmarks) {
        // Hash first, then frame, lowest byte first whatever the host's byte order: 0x01020304 is
        // written as 04 03 02 01.
        for (std::uint32_t value : { landmark.hash, landmark.frame })
            for (int shift = 0; shift < 32; shift += 8)
                bytes[at++] = static_cast<std::uint8_t>(value >> shift);
    }
    return bytes;
}

std::vector<Landmark> UnpackLandmarks(const std::uint8_t* bytes, std::size_t size)
{
    // The division drops an incomplete tail: 20 bytes give two landmarks and the last four are not
    // read. An empty blob gives an empty list.
    std::vector<Landmark> landmarks(size / kBytesPerLandmark);
    auto read = [&](std::size_t at) {
        // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a
        // signed int.
        return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8)
            | (static_cast<std::uint32_t>(bytes[at + 2]) << 16)
            | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    };
    for (std::size_t i = 0; i < landmarks.size(); ++i)
        landmarks[i] = { read(i * kBytesPerLandmark), read(i * kBytesPerLandmark + 4) };
    return landmarks;
}

RecognitionStore::RecognitionStore(const std::string& databasePath, std::int64_t settingsSignature)
    : m_settingsSignature(settingsSignature)
    , m_connection(databasePath)
{
    m_connection.ExecuteScript("CREATE TABLE IF NOT EXISTS recognition_media ("
                               " media_guid TEXT PRIMARY KEY,"
                               " settings INTEGER NOT NULL,"
                               " seconds REAL NOT NULL,"
                               " frames INTEGER NOT NULL,"
                               " landmarks BLOB NOT NULL)");
}

std::uint64_t RecognitionStore::Save(const std::string& mediaGuid, const Fingerprint& fingerprint)
{
    // Packed before the lock is taken, so other callers don't wait for it.
    const std::vector<std::uint8_t> blob = PackLandmarks(fingerprint.landmarks);
    std::lock_guard lock(m_mutex);
    // Updating on conflict keeps the row's rowid, so media saved again holds its place in Load's
    // order.
    m_connection.Execute("INSERT INTO recognition_media (media_guid, settings, seconds, frames, landmarks)"
                         " VALUES (?, ?, ?, ?, ?) ON CONFLICT(media_guid) DO UPDATE SET"
                         " settings = excluded.settings, seconds = excluded.seconds,"
                         " frames = excluded.frames, landmarks = excluded.landmarks",
        mediaGuid, m_settingsSignature, fingerprint.seconds, static_cast<std::int64_t>(fingerprint.frameCount),
        blob);
    // Recognizer's Keep records a save's version only when it isn't 0.
    return 0;
}

std::uint64_t RecognitionStore::Load(const Use& use)
{
    std::lock_guard lock(m_mutex);
    Cursor rows = m_connection.Query("SELECT media_guid, seconds, frames, landmarks FROM recognition_media"
                                     " WHERE settings = ? ORDER BY rowid",
        m_settingsSignature);
    while (rows.Next()) {
        Fingerprint fingerprint;
        fingerprint.seconds = rows.Real(1);
        fingerprint.frameCount = static_cast<int>(rows.Int(2));
        const std::vector<std::uint8_t> blob = rows.Blob(3);
        fingerprint.landmarks = UnpackLandmarks(blob.data(), blob.size());
        // Runs with the mutex held: a callback that called this store again would deadlock.
        use(rows.Text(0), std::move(fingerprint));
    }
    return 0;
}

std::size_t RecognitionStore::StaleCount()
{
    std::lock_guard lock(m_mutex);
    Cursor rows
        = m_connection.Query("SELECT count(*) FROM recognition_media WHERE settings <> ?", m_settingsSignature);
    return rows.Next() ? static_cast<std::size_t>(rows.Int(0)) : 0;
}

} // namespace service::recognition
