/*
 * Turns a request body into typed values or an ApiError 400. Parse accepts only a JSON object, and
 * the typed readers all find their value through Field, then test its kind before converting it,
 * so that a wrong kind gives a message naming the field instead of a JSON library exception.
 */
#include "service/api/JsonInput.h"

#include "service/api/ApiError.h"

#include <limits>

namespace service {

JsonInput JsonInput::Parse(std::string_view body)
{
    // The false turns off the library's exceptions; a failed parse, an empty body included, comes
    // back as a discarded value.
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded())
        throw ApiError(400, "Malformed JSON body");
    if (!parsed.is_object())
        throw ApiError(400, "The JSON body must be an object");
    return JsonInput(std::move(parsed));
}

const nlohmann::json* JsonInput::Field(const char* field) const
{
    const auto found = _object.find(field);
    if (found == _object.end() || found->is_null())
        return nullptr;
    // Points into _object, so it is valid only as long as this JsonInput.
    return &*found;
}

std::optional<std::string> JsonInput::String(const char* field) const
{
    const auto* value = Field(field);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw ApiError(400, std::string("Field '") + field + "' must be a string");
    return value->get<std::string>();
}

// An empty string counts as missing, but one made of blanks passes. A wrong kind is refused
// earlier, by String.
std::string JsonInput::RequiredString(const char* field) const
{
    auto value = String(field);
    if (!value || value->empty())
        throw ApiError(400, std::string("Field '") + field + "' is required");
    return *value;
}

std::optional<int> JsonInput::Int(const char* field) const
{
    const auto* value = Field(field);
    if (!value)
        return std::nullopt;
    // Goes by how the number is written: 5 passes, while 5.0 is stored as a floating-point value
    // and refused.
    if (!value->is_number_integer())
        throw ApiError(400, std::string("Field '") + field + "' must be an integer");
    // Large unsigned values must be caught before the signed read: 18446744073709551615 would turn
    // into -1 there and pass the range check below.
    if (value->is_number_unsigned()
        && value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        throw ApiError(400, std::string("Field '") + field + "' is out of range");
    const auto number = value->get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw ApiError(400, std::string("Field '") + field + "' is out of range");
    return static_cast<int>(number);
}

std::optional<bool> JsonInput::Bool(const char* field) const
{
    const auto* value = Field(field);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        throw ApiError(400, std::string("Field '") + field + "' must be true or false");
    return value->get<bool>();
}

} // namespace service
