#pragma once

#include "service/recognition/Fingerprint.h"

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
class RecognitionStore {
public:
    RecognitionStore(const std::string& databasePath, std::int64_t settingsSignature);
    ~RecognitionStore();
    RecognitionStore(const RecognitionStore&) = delete;
    RecognitionStore& operator=(const RecognitionStore&) = delete;

    void Save(const std::string& mediaGuid, const Fingerprint& fingerprint);
    // Every stored media fingerprinted with the current settings, in the order they were saved.
    void Load(const std::function<void(const std::string& mediaGuid, Fingerprint&& fingerprint)>& use);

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
