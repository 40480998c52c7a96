/*
 * Defines a brand record and the schema that lists its fields as name and member pointer pairs.
 */
#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct BrandData {
    Text guid;
    Text icon_url; // logo URL
    Text name;
};

// A member added to the struct stays out of the schema until it gets its own entry here.
template <> struct RecordSchema<BrandData> {
    static constexpr std::string_view name = "BrandData";
    static constexpr std::tuple fields {
        Field { "guid", &BrandData::guid },
        Field { "icon_url", &BrandData::icon_url },
        Field { "name", &BrandData::name },
    };
};

} // namespace quorin::DataSchemes
