#pragma once

#include <optional>
#include <string_view>

namespace quorin {

// A timing typed on the developer screen, in seconds. Both "." and "," are
// read as the decimal separator, whatever the device's number format says:
// testers type either, and a device whose separator is "." would otherwise
// refuse "1,5" or read "1.5" as something else. Nothing for a text that is
// no plain number of seconds (empty, letters, a second separator, an
// exponent, a sign, or a value that is not finite).
std::optional<float> ParseTimingText(std::string_view text);

} // namespace quorin
