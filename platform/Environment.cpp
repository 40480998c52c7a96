/*
 * Reads process environment variables, treating an empty value as unset.
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace platform {

EnvironmentLookup ProcessEnvironment()
{
    return [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated string, which a string_view does not promise.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value || !*value)
            return std::nullopt;
        return std::string(value);
    };
}

} // namespace platform
