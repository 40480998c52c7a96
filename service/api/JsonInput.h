#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace service {

// Reads request bodies strictly: an object is required and every field that
// is present must have the kind the record declares. Failures throw ApiError
// 400 naming the field. A missing field or JSON null gives nothing.
class JsonInput {
public:
    static JsonInput Parse(std::string_view body);

    std::optional<std::string> String(const char* field) const;
    std::string RequiredString(const char* field) const;
    std::optional<int> Int(const char* field) const;
    std::optional<bool> Bool(const char* field) const;

private:
    explicit JsonInput(nlohmann::json object)
        : _object(std::move(object))
    {
    }
    const nlohmann::json* Field(const char* field) const;

    nlohmann::json _object;
};

} // namespace service
