#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct UserProfileData {
    bool allow_comms { false }; // accepts commercial communications
    Text birthday; // yyyy-mm-dd; "1900-01-01" when not given
    int country_code { 0 }; // a CountryCode code
    Text email; // the login name
    Text gender; // a code of the gender list
    Text guid;
    Text name; // first name
    Text surname;

    // The developer log line written after a login (its misspellings are the log's own).
    std::string ToString() const;
};

template <> struct RecordSchema<UserProfileData> {
    static constexpr std::string_view name = "UserProfileData";
    static constexpr std::tuple fields {
        Field { "allow_comms", &UserProfileData::allow_comms },
        Field { "birthday", &UserProfileData::birthday },
        Field { "country_code", &UserProfileData::country_code },
        Field { "email", &UserProfileData::email },
        Field { "gender", &UserProfileData::gender },
        Field { "guid", &UserProfileData::guid },
        Field { "name", &UserProfileData::name },
        Field { "surname", &UserProfileData::surname },
    };
};

} // namespace quorin::DataSchemes
