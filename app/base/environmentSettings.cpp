/*
 * Turns the per-environment login slots into JSON text and back. Writing builds one object per
 * slot and wraps the array in a root object; reading runs the same field names through ReadField,
 * which lets a bad field pass without touching its target. Only text that is not a JSON object is
 * refused. A field added to the slot needs a line in both SlotToJson and SlotFromJson.
 */
#include "app/base/environmentSettings.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace quorin {
namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson SlotToJson(const specificEnvironmentData& slot)
{
    // The ordered type keeps keys as inserted; plain nlohmann::json would sort them by name.
    OrderedJson json;
    json["recognition_session_id"] = slot.recognition_session_id;
    json["recognition_session_creation_time"] = slot.recognition_session_creation_time;
    json["user_key_id"] = slot.user_key_id;
    json["user_profile_id"] = slot.user_profile_id;
    json["is_authenticated"] = slot.is_authenticated;
    return json;
}

// The target's type picks the accepted JSON type, so a number stored as "12" or 12.5 leaves an
// integer field at its initial value.
template <class Value> void ReadField(const nlohmann::json& object, const char* name, Value& target)
{
    const auto found = object.find(name);
    if (found == object.end())
        return;
    if constexpr (std::is_same_v<Value, std::string>) {
        if (found->is_string())
            target = found->template get<std::string>();
    } else if constexpr (std::is_same_v<Value, bool>) {
        if (found->is_boolean())
            target = found->template get<bool>();
    } else {
        if (found->is_number_integer())
            target = found->template get<Value>();
    }
}

specificEnvironmentData SlotFromJson(const nlohmann::json& json)
{
    specificEnvironmentData slot;
    if (!json.is_object())
        return slot;
    ReadField(json, "recognition_session_id", slot.recognition_session_id);
    ReadField(json, "recognition_session_creation_time", slot.recognition_session_creation_time);
    ReadField(json, "user_key_id", slot.user_key_id);
    ReadField(json, "user_profile_id", slot.user_profile_id);
    ReadField(json, "is_authenticated", slot.is_authenticated);
    return slot;
}

} // namespace

std::string environmentSettings::ToJsonText() const
{
    OrderedJson slots = OrderedJson::array();
    for (const specificEnvironmentData& slot : environmentData)
        slots.push_back(SlotToJson(slot));
    OrderedJson json;
    json["environmentData"] = std::move(slots);
    // Compact output; invalid UTF-8 in a stored string becomes the replacement character, where
    // the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

environmentSettings environmentSettings::FromJsonText(std::string_view text)
{
    // With exceptions off, malformed text yields a discarded value, caught by the check below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw std::invalid_argument("the stored environment settings are not a JSON object");
    environmentSettings settings;
    const auto slots = json.find("environmentData");
    if (slots == json.end() || !slots->is_array())
        return settings;
    // Bounded on both sides: two stored slots leave the third fresh, and a fourth is ignored.
    for (std::size_t i = 0; i < slotCount && i < slots->size(); ++i)
        settings.environmentData[i] = SlotFromJson((*slots)[i]);
    return settings;
}

} // namespace quorin
