/*
 * Defines the product record and the schema that ties each field name to its member.
 */
#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct ProductData {
    // Holds only the brand's identifier; the brand's name and logo are fields of BrandData.
    Text brand_guid;
    Text description;
    Text guid;
    Text icon_url; // product picture URL
    Text name;
    int outstanding { 0 }; // featured marker; carried, never tested
};

// Struct and list are kept in step by hand: a new member needs an entry here too.
template <> struct RecordSchema<ProductData> {
    static constexpr std::string_view name = "ProductData";
    static constexpr std::tuple fields {
        Field { "brand_guid", &ProductData::brand_guid },
        Field { "description", &ProductData::description },
        Field { "guid", &ProductData::guid },
        Field { "icon_url", &ProductData::icon_url },
        Field { "name", &ProductData::name },
        Field { "outstanding", &ProductData::outstanding },
    };
};

} // namespace quorin::DataSchemes
