#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct RecognitionSessionData {
    int creation_time { 0 }; // seconds since 1970-01-01 00:00 UTC
    Text guid; // sent as the "recognition_session" header
    int last_access_time { 0 }; // the service's; not interpreted
    bool must_upgrade { false }; // this app version must be updated; the session is not used
    Text user_key_guid;
};

template <> struct RecordSchema<RecognitionSessionData> {
    static constexpr std::string_view name = "RecognitionSessionData";
    static constexpr std::tuple fields {
        Field { "creation_time", &RecognitionSessionData::creation_time },
        Field { "guid", &RecognitionSessionData::guid },
        Field { "last_access_time", &RecognitionSessionData::last_access_time },
        Field { "must_upgrade", &RecognitionSessionData::must_upgrade },
        Field { "user_key_guid", &RecognitionSessionData::user_key_guid },
    };
};

} // namespace quorin::DataSchemes
