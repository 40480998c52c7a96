#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

// One candidate match.
struct RecognitionJobResultData {
    float coincidence { 0.0f }; // match score; candidates are ordered by it
    Text media_guid;
    int media_type { 0 }; // a MediaType code
    float time { 0.0f }; // recognised position, seconds from the start of the media
};

template <> struct RecordSchema<RecognitionJobResultData> {
    static constexpr std::string_view name = "RecognitionJobResultData";
    static constexpr std::tuple fields {
        Field { "coincidence", &RecognitionJobResultData::coincidence },
        Field { "media_guid", &RecognitionJobResultData::media_guid },
        Field { "media_type", &RecognitionJobResultData::media_type },
        Field { "time", &RecognitionJobResultData::time },
    };
};

} // namespace quorin::DataSchemes
