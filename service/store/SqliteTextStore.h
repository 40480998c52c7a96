/*
 * Serves reference texts from a borrowed connection pool. Results are returned by value, so they
 * stay usable after the call has let go of its connection.
 */
#pragma once

#include "service/store/ConnectionPool.h"
#include "service/store/TextStore.h"

namespace service {

// Texts, phrases and countries on the service's SQLite file.
class SqliteTextStore final : public TextStore {
public:
    explicit SqliteTextStore(ConnectionPool& pool)
        : _pool(pool)
    {
    }

    std::optional<std::string> Text(int id, const std::string& locale) override;
    std::vector<std::string> Phrases(const std::string& locale) override;
    std::vector<CountryRecord> Countries(const std::string& locale, PageRequest page) override;
    void ImportReferenceData(const ReferenceData& data) override;

private:
    // Not owned: the pool must outlive this store.
    ConnectionPool& _pool;
};

} // namespace service
