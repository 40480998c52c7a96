#pragma once

#include <cstdint>

namespace service::recognition {

// How many landmark matches agree that the query's frame 0 sits at this frame of the index's
// timeline.
struct OffsetVotes {
    std::int64_t offset { 0 }; // frames on the index timeline
    std::uint32_t count { 0 };
};

} // namespace service::recognition
