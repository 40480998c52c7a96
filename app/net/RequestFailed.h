#pragma once

#include <stdexcept>
#include <string>

namespace quorin {

// A request whose reply was asked for but that has none: the transfer
// failed (the error policy has already dealt with the error) or was never
// made. The typed operation that reads the reply fails with it.
class RequestFailed : public std::runtime_error {
public:
    explicit RequestFailed(const std::string& what)
        : std::runtime_error(what)
    {
    }
};

} // namespace quorin
