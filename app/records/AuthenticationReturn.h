/*
 * Defines a one-field record and the schema that pairs the field's name with a pointer to its
 * member.
 */
#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct AuthenticationReturn {
    Text guid; // the authenticated user profile
};

template <> struct RecordSchema<AuthenticationReturn> {
    static constexpr std::string_view name = "AuthenticationReturn";
    static constexpr std::tuple fields {
        Field { "guid", &AuthenticationReturn::guid },
    };
};

} // namespace quorin::DataSchemes
