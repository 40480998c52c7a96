#pragma once

#include "service/store/Records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace service {

// What viewers looked at and clicked, and the rankings drawn from it. The part
// of the catalogue domain that every request may write, kept apart from the
// content so that each can live where it is cheapest.
class ViewStore {
public:
    virtual ~ViewStore() = default;

    virtual void RecordMediaView(const std::string& mediaGuid, const Viewer& viewer, std::int64_t now) = 0;
    virtual void RecordProductView(const std::string& productGuid, const Viewer& viewer, std::int64_t now)
        = 0;
    virtual void RecordLinkClick(const PurchaseLinkRecord& link, const Viewer& viewer, std::int64_t now) = 0;

    virtual std::vector<MediaRef> MostViewedMedia(
        std::int64_t since, std::optional<MediaType> type, PageRequest page)
        = 0;
    virtual std::vector<MediaRef> ViewHistory(
        const Viewer& viewer, std::int64_t since, std::optional<MediaType> type, PageRequest page)
        = 0;
    virtual std::vector<ProductRecord> MostViewedProductsOfMedia(
        const std::string& mediaGuid, std::int64_t since, PageRequest page)
        = 0;
    virtual std::vector<ProductRecord> MostViewedProductsOfSeries(
        const std::string& seriesGuid, std::int64_t since, PageRequest page)
        = 0;
    virtual std::vector<ProductRecord> MostViewedProductsOfViewer(
        const Viewer& viewer, std::int64_t since, PageRequest page)
        = 0;
};

} // namespace service
