#pragma once

#include <cstdint>

namespace service::recognition {

// A pair of peaks: the hash of (anchor bin, bin difference, frame difference), at the anchor's frame.
struct Landmark {
    std::uint32_t hash { 0 };
    std::uint32_t frame { 0 };

    friend bool operator==(const Landmark&, const Landmark&) = default;
};

} // namespace service::recognition
