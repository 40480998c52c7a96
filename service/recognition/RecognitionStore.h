#pragma once

#include "service/recognition/FingerprintStore.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace service::recognition {

// The recogniser's own tables in the service's SQLite file: one row per media with its
// landmarks as a blob. Rows fingerprinted with other settings are ignored on load (and replaced
// by the next ingest), so a change of settings never matches old hashes against new ones.
// Thread-safe.
class RecognitionStore final : public FingerprintStore {
public:
    RecognitionStore(const std::string& databasePath, std::int64_t settingsSignature);
    ~RecognitionStore() override;
    RecognitionStore(const RecognitionStore&) = delete;
    RecognitionStore& operator=(const RecognitionStore&) = delete;

    void Save(const std::string& mediaGuid, const Fingerprint& fingerprint) override;
    void Load(
        const std::function<void(const std::string& mediaGuid, Fingerprint&& fingerprint)>& use) override;

private:
    std::mutex mutex_;
    std::int64_t settingsSignature_ { 0 };
    sqlite3* db_ { nullptr };
    sqlite3_stmt* save_ { nullptr };
    sqlite3_stmt* load_ { nullptr };

    void Execute(const char* sql);
    [[noreturn]] void Fail(const std::string& doing) const;
};

} // namespace service::recognition
