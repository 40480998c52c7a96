/*
 * Pairs the new password's hash with the old one for a password change. Both are texts of the same
 * type, so swapping them would compile and go unnoticed.
 */
#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct UserProfilePasswordChangeParams {
    Text new_password_hash;
    Text old_password_hash;
};

template <> struct RecordSchema<UserProfilePasswordChangeParams> {
    static constexpr std::string_view name = "UserProfilePasswordChangeParams";
    static constexpr std::tuple fields {
        Field { "new_password_hash", &UserProfilePasswordChangeParams::new_password_hash },
        Field { "old_password_hash", &UserProfilePasswordChangeParams::old_password_hash },
    };
};

} // namespace quorin::DataSchemes
