#pragma once

#include "app/records/RecordSchema.h"

#include <functional>

namespace quorin::DataSchemes {

// A reference to a film, series or episode in a list.
struct MediaData {
    Text guid; // film, series or episode
    int media_type { 0 }; // a MediaType code

    // Two references are the same media when their guids match, whatever the kind.
    bool operator==(const MediaData& other) const { return guid == other.guid; }
};

template <> struct RecordSchema<MediaData> {
    static constexpr std::string_view name = "MediaData";
    static constexpr std::tuple fields {
        Field { "guid", &MediaData::guid },
        Field { "media_type", &MediaData::media_type },
    };
};

} // namespace quorin::DataSchemes

// Hashes what equality compares, so equal references meet in hashed containers.
template <> struct std::hash<quorin::DataSchemes::MediaData> {
    std::size_t operator()(const quorin::DataSchemes::MediaData& media) const noexcept
    {
        return std::hash<quorin::DataSchemes::Text> {}(media.guid);
    }
};
