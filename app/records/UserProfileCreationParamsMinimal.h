/*
 * Holds the reduced data of a quick sign-up with its JSON mapping, and can be cut down from a full
 * profile.
 */
#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

// A declaration is enough for the reference parameter below; including the full record's header
// would be circular, since that header includes this one.
struct UserProfileCreationParams;

// The four fields of a quick sign-up.
struct UserProfileCreationParamsMinimal {
    bool allow_comms { false };
    int country_code { 0 };
    Text email;
    Text hpassword; // password digest

    // Copies the shared fields as they are, so absent texts stay absent.
    static UserProfileCreationParamsMinimal From(const UserProfileCreationParams& full);
};

template <> struct RecordSchema<UserProfileCreationParamsMinimal> {
    static constexpr std::string_view name = "UserProfileCreationParamsMinimal";
    static constexpr std::tuple fields {
        Field { "allow_comms", &UserProfileCreationParamsMinimal::allow_comms },
        Field { "country_code", &UserProfileCreationParamsMinimal::country_code },
        Field { "email", &UserProfileCreationParamsMinimal::email },
        Field { "hpassword", &UserProfileCreationParamsMinimal::hpassword },
    };
};

} // namespace quorin::DataSchemes
