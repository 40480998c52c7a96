#pragma once

#include "app/records/RecordFormatError.h"
#include "app/records/RecordSchema.h"

#include <nlohmann/json.hpp>

#include <string>

namespace quorin::DataSchemes {

// Reading one field's value: throws std::invalid_argument with what is wrong
// when the JSON value is of another kind; the caller adds the key and record.
void ReadValue(const nlohmann::json& json, Text& out);
void ReadValue(const nlohmann::json& json, int& out);
void ReadValue(const nlohmann::json& json, float& out);
void ReadValue(const nlohmann::json& json, bool& out);

nlohmann::ordered_json WriteValue(const Text& value);
nlohmann::ordered_json WriteValue(int value);
nlohmann::ordered_json WriteValue(float value);
nlohmann::ordered_json WriteValue(bool value);

std::string JsonTypeName(const nlohmann::json& json);

// Keys the record does not declare are ignored; declared keys that are
// missing or null keep the field's zero value.
template <WireRecord Record> Record ReadRecord(const nlohmann::json& json)
{
    constexpr std::string_view name = RecordSchema<Record>::name;
    if (!json.is_object())
        throw RecordFormatError(name, "expected a JSON object, got " + JsonTypeName(json));
    Record record {};
    auto readField = [&](const auto& field) {
        auto it = json.find(field.key);
        if (it == json.end() || it->is_null())
            return;
        try {
            ReadValue(*it, record.*field.member);
        } catch (const std::invalid_argument& e) {
            throw RecordFormatError(name, "field \"" + std::string(field.key) + "\" " + e.what());
        }
    };
    std::apply([&](const auto&... fields) { (readField(fields), ...); }, RecordSchema<Record>::fields);
    return record;
}

// Every field, in the record's declared order; absent texts as null.
template <WireRecord Record> nlohmann::ordered_json WriteRecord(const Record& record)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    auto writeField
        = [&](const auto& field) { json[std::string(field.key)] = WriteValue(record.*field.member); };
    std::apply([&](const auto&... fields) { (writeField(fields), ...); }, RecordSchema<Record>::fields);
    return json;
}

} // namespace quorin::DataSchemes
