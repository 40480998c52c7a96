#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

// Body of the user-key request.
struct UserKeyCreationParamsData {
    Text device_id; // the platform's identifier of the device
};

template <> struct RecordSchema<UserKeyCreationParamsData> {
    static constexpr std::string_view name = "UserKeyCreationParamsData";
    static constexpr std::tuple fields {
        Field { "device_id", &UserKeyCreationParamsData::device_id },
    };
};

} // namespace quorin::DataSchemes
