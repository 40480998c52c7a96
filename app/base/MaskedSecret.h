#pragma once

#include <string>
#include <string_view>

namespace quorin {

// How a credential (user key, recognition session) appears in log lines:
// enough of its end to tell two apart, never enough to use it.
std::string MaskedSecret(std::string_view secret);

} // namespace quorin
