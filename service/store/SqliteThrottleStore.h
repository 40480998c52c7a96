/*
 * Puts the attempt counts on a borrowed connection pool. The rule and the time come with each
 * call; only the counts and window starts are stored.
 */
#pragma once

#include "service/store/ConnectionPool.h"
#include "service/store/ThrottleStore.h"

namespace service {

// Throttling counts on the service's SQLite file.
class SqliteThrottleStore final : public ThrottleStore {
public:
    explicit SqliteThrottleStore(ConnectionPool& pool)
        : _pool(pool)
    {
    }

    std::optional<std::int64_t> Blocked(
        const std::string& key, const ThrottleRule& rule, std::int64_t now) override;
    void Count(const std::string& key, const ThrottleRule& rule, std::int64_t now) override;
    void Forget(const std::string& key) override;

private:
    // Not owned: the pool must outlive this store.
    ConnectionPool& _pool;
};

} // namespace service
