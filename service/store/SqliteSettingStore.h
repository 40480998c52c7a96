/*
 * Puts the settings calls on a borrowed connection pool, with nothing cached between calls.
 */
#pragma once

#include "service/store/ConnectionPool.h"
#include "service/store/SettingStore.h"

namespace service {

// Bookkeeping on the service's SQLite file.
class SqliteSettingStore final : public SettingStore {
public:
    explicit SqliteSettingStore(ConnectionPool& pool)
        : _pool(pool)
    {
    }

    std::optional<std::string> Setting(const std::string& key) override;
    void PutSetting(const std::string& key, const std::string& value) override;

private:
    // Not owned; it must outlive this store.
    ConnectionPool& _pool;
};

} // namespace service
