#pragma once

#include <string_view>

namespace platform {

// The version text the app reports, "major.minor.patch" of the project.
std::string_view ApplicationVersion();

} // namespace platform
