/*
 * Converts single field values between JSON and the four C++ types a record can hold. The record
 * templates pick a ReadValue or WriteValue overload by the member's type, so a new member type
 * needs a pair here. Reading reports a wrong kind or range by throwing std::invalid_argument,
 * whose text continues the phrase 'field "x"'; ReadRecord catches it and adds the names.
 */
#include "app/records/RecordJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace quorin::DataSchemes {

// The names carry their article because they are placed straight after "got" in the error texts.
std::string JsonTypeName(const nlohmann::json& json)
{
    if (json.is_number())
        return "a number";
    if (json.is_object())
        return "an object";
    if (json.is_array())
        return "an array";
    if (json.is_string())
        return "a string";
    if (json.is_boolean())
        return "a boolean";
    if (json.is_null())
        return "null";
    return json.type_name();
}

void ReadValue(const nlohmann::json& json, Text& out)
{
    if (json.is_string())
        out = json.get<std::string>();
    // The service is free to send an identifier or a number as a bare number;
    // its JSON text is what the app shows and sends back.
    else if (json.is_number() || json.is_boolean())
        out = json.dump();
    else
        throw std::invalid_argument("must be text, got " + JsonTypeName(json));
}

void ReadValue(const nlohmann::json& json, int& out)
{
    constexpr auto lowest = static_cast<double>(std::numeric_limits<int>::min());
    constexpr auto highest = static_cast<double>(std::numeric_limits<int>::max());
    // nlohmann counts unsigned values as integers too, so they are split off first: one above the
    // 64-bit signed maximum would turn negative if read as int64_t.
    if (json.is_number_integer()) {
        if (json.is_number_unsigned()) {
            auto value = json.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                throw std::invalid_argument("is out of the 32-bit integer range");
            out = static_cast<int>(value);
            return;
        }
        auto value = json.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            throw std::invalid_argument("is out of the 32-bit integer range");
        out = static_cast<int>(value);
    } else if (json.is_number_float()) {
        // A number written with a fraction or exponent passes if it is whole: 3.0 gives 3, 3.5 is
        // refused. The range is checked before the cast, since casting an out-of-range double to
        // int is undefined.
        double value = json.get<double>();
        if (std::trunc(value) != value)
            throw std::invalid_argument("must be a whole number, got " + json.dump());
        if (value < lowest || value > highest)
            throw std::invalid_argument("is out of the 32-bit integer range");
        out = static_cast<int>(value);
    } else {
        throw std::invalid_argument("must be a number, got " + JsonTypeName(json));
    }
}

void ReadValue(const nlohmann::json& json, float& out)
{
    if (!json.is_number())
        throw std::invalid_argument("must be a number, got " + JsonTypeName(json));
    out = json.get<float>();
}

// Integers count as flags, with any non-zero value true; 1.0 is a float in JSON terms and is
// refused, as is the text "true".
void ReadValue(const nlohmann::json& json, bool& out)
{
    if (json.is_boolean())
        out = json.get<bool>();
    else if (json.is_number_integer())
        out = json.get<std::int64_t>() != 0;
    else
        throw std::invalid_argument("must be true or false, got " + JsonTypeName(json));
}

nlohmann::ordered_json WriteValue(const Text& value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json WriteValue(int value)
{
    return value;
}

nlohmann::ordered_json WriteValue(float value)
{
    // Widening 0.1f to double prints 0.10000000149011612; going through the
    // shortest text of the float writes 0.1, the number that was meant.
    char text[32];
    // to_chars writes no terminating zero, so result.ptr marks where the text ends for from_chars.
    auto result = std::to_chars(text, text + sizeof text, value);
    double widened = 0;
    std::from_chars(text, result.ptr, widened);
    return widened;
}

nlohmann::ordered_json WriteValue(bool value)
{
    return value;
}

} // namespace quorin::DataSchemes
