#pragma once

#include <stdexcept>
#include <string>

namespace quorin {

// A required object was not given. Going back relies on it: an empty
// previous-screen stack gives no context to switch to.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& parameter)
        : std::invalid_argument("Value cannot be null. (Parameter '" + parameter + "')")
    {
    }
};

} // namespace quorin
