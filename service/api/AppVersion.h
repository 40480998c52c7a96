#pragma once

#include <string_view>

namespace service {

// Compares dotted versions part by part as numbers ("6.10" is above "6.9");
// a missing part counts as 0 and the digits leading a part are its value, so
// "6.33-beta" reads as 6.33.
bool VersionIsBelow(std::string_view version, std::string_view minimum);

} // namespace service
