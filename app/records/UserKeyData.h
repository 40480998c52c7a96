/*
 * Carries a device's user key as a single text, which stays unset when the JSON has null or no
 * such key.
 */
#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct UserKeyData {
    Text guid; // the device's user key
};

template <> struct RecordSchema<UserKeyData> {
    static constexpr std::string_view name = "UserKeyData";
    static constexpr std::tuple fields {
        Field { "guid", &UserKeyData::guid },
    };
};

} // namespace quorin::DataSchemes
