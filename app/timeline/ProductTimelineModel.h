#pragma once

#include "app/records/ProductData.h"

#include "engine/Task.h"

#include <string>

namespace quorin {

// One appearance of a product in a media's timeline, or the marker after
// the last one.
struct ProductTimelineModel {
    // Where the entry stood in its service page; informative only.
    int idx { 0 };
    std::string product_guid;
    // Seconds of playback; for the end marker, the media's duration.
    float time { 0 };
    // Handed to the card: 0 marks a similar product.
    int similarity { 0 };
    bool isLast { false };

    // The product's record (from the response cache when it can), or an
    // empty one, without a request, for an entry without a product.
    engine::Task<DataSchemes::ProductData> GetData() const;
};

} // namespace quorin
