#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads one environment variable; an unset or empty variable gives nothing.
// Code that depends on the environment takes one of these so that tests can
// hand it a table instead of the process's real environment.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

EnvironmentLookup ProcessEnvironment();

} // namespace platform
