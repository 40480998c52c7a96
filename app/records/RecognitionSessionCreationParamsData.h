#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

// Body of the recognition-session request. The keys are written in
// this order, which is not alphabetical.
struct RecognitionSessionCreationParamsData {
    Text locale; // "es_ES", "ca_ES" or "en_US"
    Text user_key;
    Text app_version; // the version text without its first two characters
};

template <> struct RecordSchema<RecognitionSessionCreationParamsData> {
    static constexpr std::string_view name = "RecognitionSessionCreationParamsData";
    static constexpr std::tuple fields {
        Field { "locale", &RecognitionSessionCreationParamsData::locale },
        Field { "user_key", &RecognitionSessionCreationParamsData::user_key },
        Field { "app_version", &RecognitionSessionCreationParamsData::app_version },
    };
};

} // namespace quorin::DataSchemes
