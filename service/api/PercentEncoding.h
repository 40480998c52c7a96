#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace service {

// Decodes "%xx" escapes; "+" stays a plus sign (paths and our queries never use
// it for a blank). Answers nothing for a malformed escape.
std::optional<std::string> PercentDecode(std::string_view text);

// Escapes everything but unreserved characters, for one path segment.
std::string PercentEncodeSegment(std::string_view text);

} // namespace service
