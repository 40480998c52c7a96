#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

// One offer of a product at a retailer.
struct PurchaseLinkData {
    Text currency; // currency of price
    Text guid; // sent back when the link is clicked
    float price { 0.0f };
    Text product_guid;
    Text retailer_guid;
    Text url; // purchase page, opened with the system
};

template <> struct RecordSchema<PurchaseLinkData> {
    static constexpr std::string_view name = "PurchaseLinkData";
    static constexpr std::tuple fields {
        Field { "currency", &PurchaseLinkData::currency },
        Field { "guid", &PurchaseLinkData::guid },
        Field { "price", &PurchaseLinkData::price },
        Field { "product_guid", &PurchaseLinkData::product_guid },
        Field { "retailer_guid", &PurchaseLinkData::retailer_guid },
        Field { "url", &PurchaseLinkData::url },
    };
};

} // namespace quorin::DataSchemes
