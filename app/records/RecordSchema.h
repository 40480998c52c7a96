#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace quorin::DataSchemes {

// A text field of the service: absent (JSON null or a missing key) is not the
// same as empty, and is written back as null.
using Text = std::optional<std::string>;

// One JSON key of a record and the member it maps to.
template <class Record, class Value> struct Field {
    std::string_view key;
    Value Record::*member;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class Record, class Value> Field(std::string_view, Value Record::*) -> Field<Record, Value>;

// Specialised next to every record: its name (for error texts) and its fields
// in the order they are written.
template <class Record> struct RecordSchema;

template <class Record>
concept WireRecord = requires
{
    {
        RecordSchema<Record>::name
        } -> std::convertible_to<std::string_view>;
    RecordSchema<Record>::fields;
};

} // namespace quorin::DataSchemes
