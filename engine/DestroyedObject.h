#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Raised when code reaches a node or component through a handle after the
// object was destroyed. It ends only the operation that used the handle: an
// update hook, a routine, a task, one event listener.
class DestroyedObject : public std::runtime_error {
public:
    explicit DestroyedObject(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

} // namespace engine
