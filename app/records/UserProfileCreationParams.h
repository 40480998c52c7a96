#pragma once

#include "app/records/RecordSchema.h"
#include "app/records/UserProfileCreationParamsMinimal.h"

namespace quorin::DataSchemes {

struct UserProfileCreationParams {
    bool allow_comms { false };
    Text birthday; // yyyy-mm-dd
    // A default-built record also holds 0, so a country that was never set cannot be told from
    // code 0.
    int country_code { 0 };
    Text email;
    Text gender;
    Text hpassword; // password digest
    Text name;
    Text surname;

    // A quick sign-up filled up to a full profile: birthday "1900-01-01",
    // gender "1", empty name and surname.
    static UserProfileCreationParams From(const UserProfileCreationParamsMinimal& minimal);
};

// Keys are written in this order. A member left out of the list would be neither read nor written,
// with no error.
template <> struct RecordSchema<UserProfileCreationParams> {
    static constexpr std::string_view name = "UserProfileCreationParams";
    static constexpr std::tuple fields {
        Field { "allow_comms", &UserProfileCreationParams::allow_comms },
        Field { "birthday", &UserProfileCreationParams::birthday },
        Field { "country_code", &UserProfileCreationParams::country_code },
        Field { "email", &UserProfileCreationParams::email },
        Field { "gender", &UserProfileCreationParams::gender },
        Field { "hpassword", &UserProfileCreationParams::hpassword },
        Field { "name", &UserProfileCreationParams::name },
        Field { "surname", &UserProfileCreationParams::surname },
    };
};

} // namespace quorin::DataSchemes
