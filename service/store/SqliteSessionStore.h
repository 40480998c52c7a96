/*
 * Binds the session domain to a shared connection pool. The class holds no session data itself, so
 * what one call writes reaches the next through the database alone.
 */
#pragma once

#include "service/store/ConnectionPool.h"
#include "service/store/SessionStore.h"

namespace service {

// User keys and sessions on the service's SQLite file.
class SqliteSessionStore final : public SessionStore {
public:
    explicit SqliteSessionStore(ConnectionPool& pool)
        : _pool(pool)
    {
    }

    // newKey is only a proposal; the key to use is the one returned.
    std::string UserKeyForDevice(
        const std::string& deviceId, const std::string& newKey, std::int64_t now) override;
    bool UserKeyExists(const std::string& userKey) override;
    void InsertSession(const SessionRecord& session) override;
    std::optional<SessionRecord> FindSession(const std::string& guid) override;
    void TouchSession(const std::string& guid, std::int64_t now) override;
    void SetSessionProfile(const std::string& guid, const std::optional<std::string>& profileGuid) override;
    std::optional<SessionRecord> NewestSessionOfUserKey(const std::string& userKey) override;
    std::size_t CountSessions(std::int64_t createdSince, std::int64_t usedSince) override;
    std::size_t DeleteSessionsCreatedBefore(std::int64_t createdBefore) override;

private:
    // Not owned: the pool must outlive this store.
    ConnectionPool& _pool;
};

} // namespace service
