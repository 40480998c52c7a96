/*
 * Holds the profile values that an update sends, with their JSON mapping; e-mail, guid and
 * password are not among them.
 */
#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct UserProfileUpdateParams {
    bool allow_comms { false };
    Text birthday; // yyyy-mm-dd
    int country_code { 0 };
    Text gender;
    Text name;
    Text surname;

    // The developer log line written before a profile update.
    std::string ToString() const;
};

// WriteRecord puts out each field listed here, changed or not: an unset text goes as null and an
// untouched country_code as 0. Fill the whole record before sending it.
template <> struct RecordSchema<UserProfileUpdateParams> {
    static constexpr std::string_view name = "UserProfileUpdateParams";
    static constexpr std::tuple fields {
        Field { "allow_comms", &UserProfileUpdateParams::allow_comms },
        Field { "birthday", &UserProfileUpdateParams::birthday },
        Field { "country_code", &UserProfileUpdateParams::country_code },
        Field { "gender", &UserProfileUpdateParams::gender },
        Field { "name", &UserProfileUpdateParams::name },
        Field { "surname", &UserProfileUpdateParams::surname },
    };
};

} // namespace quorin::DataSchemes
