#pragma once

#include "platform/Environment.h"

#include <map>
#include <string>

namespace testing_support {

// An environment made of the given variables only; empty ones count as unset,
// as in the process's environment.
inline platform::EnvironmentLookup EnvironmentTable(std::map<std::string, std::string> variables)
{
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        auto found = variables.find(std::string(name));
        if (found == variables.end() || found->second.empty())
            return std::nullopt;
        return found->second;
    };
}

} // namespace testing_support
