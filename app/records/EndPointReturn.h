/*
 * Defines a result record, a number with a text, and the schema that names both fields.
 */
#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct EndPointReturn {
    // Starts at 0, so an untouched record looks the same as one given code 0.
    int code { 0 }; // result code
    Text message; // result text
};

template <> struct RecordSchema<EndPointReturn> {
    static constexpr std::string_view name = "EndPointReturn";
    static constexpr std::tuple fields {
        Field { "code", &EndPointReturn::code },
        Field { "message", &EndPointReturn::message },
    };
};

} // namespace quorin::DataSchemes
