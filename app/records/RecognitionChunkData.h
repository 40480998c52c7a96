#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

// Reply of a chunk upload; the app does not read it.
struct RecognitionChunkData {
    Text guid;
};

template <> struct RecordSchema<RecognitionChunkData> {
    static constexpr std::string_view name = "RecognitionChunkData";
    static constexpr std::tuple fields {
        Field { "guid", &RecognitionChunkData::guid },
    };
};

} // namespace quorin::DataSchemes
