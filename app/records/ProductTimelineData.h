#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

// One appearance of a product in a media's timeline.
struct ProductTimelineData {
    Text media_guid;
    int outstanding { 0 }; // featured marker; carried, never tested
    Text product_guid; // entries without one are dropped by the timeline
    int similarity { 0 }; // 0: a similar product, not the one on screen
    float time { 0.0f }; // seconds from the start of the media
};

template <> struct RecordSchema<ProductTimelineData> {
    static constexpr std::string_view name = "ProductTimelineData";
    static constexpr std::tuple fields {
        Field { "media_guid", &ProductTimelineData::media_guid },
        Field { "outstanding", &ProductTimelineData::outstanding },
        Field { "product_guid", &ProductTimelineData::product_guid },
        Field { "similarity", &ProductTimelineData::similarity },
        Field { "time", &ProductTimelineData::time },
    };
};

} // namespace quorin::DataSchemes
