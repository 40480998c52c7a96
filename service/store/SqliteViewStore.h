/*
 * Declares the write side and the read side of viewing data over one borrowed connection pool. A
 * recorded view can show up in the next ranking, since both go to the same tables and nothing is
 * cached in the class.
 */
#pragma once

#include "service/store/ConnectionPool.h"
#include "service/store/ViewStore.h"

namespace service {

// Views, clicks and rankings on the service's SQLite file.
class SqliteViewStore final : public ViewStore {
public:
    explicit SqliteViewStore(ConnectionPool& pool)
        : _pool(pool)
    {
    }

    void RecordMediaView(const std::string& mediaGuid, const Viewer& viewer, std::int64_t now) override;
    void RecordProductView(const std::string& productGuid, const Viewer& viewer, std::int64_t now) override;
    void RecordLinkClick(const PurchaseLinkRecord& link, const Viewer& viewer, std::int64_t now) override;
    // since bounds the views that are counted, not the media that are listed.
    std::vector<MediaRef> MostViewedMedia(
        std::int64_t since, std::optional<MediaType> type, PageRequest page) override;
    // since bounds the list itself here: a medium last viewed before it is left out.
    std::vector<MediaRef> ViewHistory(
        const Viewer& viewer, std::int64_t since, std::optional<MediaType> type, PageRequest page) override;
    std::vector<ProductRecord> MostViewedProductsOfMedia(
        const std::string& mediaGuid, std::int64_t since, PageRequest page) override;
    std::vector<ProductRecord> MostViewedProductsOfSeries(
        const std::string& seriesGuid, std::int64_t since, PageRequest page) override;
    std::vector<ProductRecord> MostViewedProductsOfViewer(
        const Viewer& viewer, std::int64_t since, PageRequest page) override;

private:
    // Not owned: the pool must outlive this store.
    ConnectionPool& _pool;
};

} // namespace service
