/*
 * Carries the password digest for a login, mapped to one JSON key. An unset digest is still
 * written, as null, so it has to be filled beforehand.
 */
#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct UserProfileAuthenticationParams {
    Text hpassword; // password digest
};

template <> struct RecordSchema<UserProfileAuthenticationParams> {
    static constexpr std::string_view name = "UserProfileAuthenticationParams";
    static constexpr std::tuple fields {
        Field { "hpassword", &UserProfileAuthenticationParams::hpassword },
    };
};

} // namespace quorin::DataSchemes
