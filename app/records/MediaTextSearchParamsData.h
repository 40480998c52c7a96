/*
 * Defines a record holding only the search text, with the schema that names its single field.
 */
#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct MediaTextSearchParamsData {
    Text keywords; // the search text exactly as typed
};

template <> struct RecordSchema<MediaTextSearchParamsData> {
    static constexpr std::string_view name = "MediaTextSearchParamsData";
    static constexpr std::tuple fields {
        Field { "keywords", &MediaTextSearchParamsData::keywords },
    };
};

} // namespace quorin::DataSchemes
