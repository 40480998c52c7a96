#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct RecognitionJobData {
    Text guid;
    int status { 0 }; // 0 or below: nothing yet; above 0: results; 11: exact match

    static constexpr int EXACT_MATCH = 11;

    bool HasResults() const { return status > 0; }
    bool IsExactMatch() const { return status == EXACT_MATCH; }
    // "RECOGNITION JOB DATA: {guid} status <b><color={colour}>{status}</color></b>"
    std::string ToString() const;
};

template <> struct RecordSchema<RecognitionJobData> {
    static constexpr std::string_view name = "RecognitionJobData";
    static constexpr std::tuple fields {
        Field { "guid", &RecognitionJobData::guid },
        Field { "status", &RecognitionJobData::status },
    };
};

} // namespace quorin::DataSchemes
