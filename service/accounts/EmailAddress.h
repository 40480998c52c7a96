#pragma once

#include <string_view>

namespace service {

// A plausible address: one "@" with text on both sides, a dot in the domain,
// no blanks or control characters, at most 254 bytes. Deliverability is the
// mail system's business.
bool IsPlausibleEmail(std::string_view address);

} // namespace service
