/*
 * Holds a retailer's identity and logo and ties each member to its JSON key, so the generic record
 * reader and writer can handle it.
 */
#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct RetailerData {
    Text guid;
    Text image_url; // logo URL
    Text name;
};

template <> struct RecordSchema<RetailerData> {
    static constexpr std::string_view name = "RetailerData";
    static constexpr std::tuple fields {
        Field { "guid", &RetailerData::guid },
        Field { "image_url", &RetailerData::image_url },
        Field { "name", &RetailerData::name },
    };
};

} // namespace quorin::DataSchemes
