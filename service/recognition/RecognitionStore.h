#pragma once

#include "service/recognition/FingerprintStore.h"
#include "service/store/SqliteConnection.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace service::recognition {

// A landmark list as stored: hash and frame, 32 bits each, little-endian. Every engine stores
// the same bytes.
std::vector<std::uint8_t> PackLandmarks(const std::vector<Landmark>& landmarks);
std::vector<Landmark> UnpackLandmarks(const std::uint8_t* bytes, std::size_t size);

// The recogniser's own tables in the service's SQLite file: one row per media with its
// landmarks as a blob. Rows fingerprinted with other settings are ignored on load (and replaced
// by the next ingest), so a change of settings never matches old hashes against new ones.
// Thread-safe: one connection of its own, used under a lock. Database failures throw
// StoreError.
class RecognitionStore final : public FingerprintStore {
public:
    RecognitionStore(const std::string& databasePath, std::int64_t settingsSignature);

    std::uint64_t Save(const std::string& mediaGuid, const Fingerprint& fingerprint) override;
    std::uint64_t Load(const Use& use) override;

    std::size_t StaleCount() override;

private:
    std::mutex m_mutex;
    std::int64_t m_settingsSignature { 0 };
    SqliteConnection m_connection;
};

} // namespace service::recognition
