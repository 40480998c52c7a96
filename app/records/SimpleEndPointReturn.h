#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct SimpleEndPointReturn {
    int code { 0 }; // 101 from the favourite status: the product is a favourite
    Text message; // "Exists" from the e-mail check: the address is registered
};

template <> struct RecordSchema<SimpleEndPointReturn> {
    static constexpr std::string_view name = "SimpleEndPointReturn";
    static constexpr std::tuple fields {
        Field { "code", &SimpleEndPointReturn::code },
        Field { "message", &SimpleEndPointReturn::message },
    };
};

} // namespace quorin::DataSchemes
