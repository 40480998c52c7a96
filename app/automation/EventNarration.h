#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quorin {

// One event of the stream (EventStream.h) as a line a person reads in a
// terminal that watches the app, such as the headless demo's: the screens,
// the media a timeline opens with, the products as the timeline reaches
// them, pop-ups and links. Nothing for an event that is not an object with
// a known "event" name.
std::optional<std::string> NarrateEvent(const nlohmann::ordered_json& event);

} // namespace quorin
