#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace service::recognition {

// One media in the index. All media share one timeline of frames, each placed after the previous
// one with an empty gap, so a posting is just a frame number and an offset names both a media
// and a position in it.
struct IndexedMedia {
    std::string guid;
    std::uint32_t firstFrame { 0 }; // on the index's timeline
    std::uint32_t frameCount { 0 };
    double seconds { 0.0 };
    std::size_t landmarkCount { 0 };
    bool retired { false }; // replaced by a later ingest of the same guid
};

} // namespace service::recognition
