#pragma once

#include <string>
#include <string_view>

namespace platform {

// Removes the rich-text tags that log lines may carry for the in-app console
// (<b>, <i>, <u>, <s>, <color=...>, <size=...> and their closing tags), so
// plain-text outputs read cleanly. Anything else in angle brackets is text
// and stays: "a < b", "List<int>", "<html>".
std::string StripMarkup(std::string_view text);

} // namespace platform
