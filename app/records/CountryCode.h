#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

// One entry of the country list.
struct CountryCode {
    int code { 0 }; // stored in profiles
    Text name; // display name
};

template <> struct RecordSchema<CountryCode> {
    static constexpr std::string_view name = "CountryCode";
    static constexpr std::tuple fields {
        Field { "code", &CountryCode::code },
        Field { "name", &CountryCode::name },
    };
};

} // namespace quorin::DataSchemes
