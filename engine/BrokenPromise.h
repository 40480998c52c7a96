#pragma once

#include <stdexcept>

namespace engine {

// What a task awaiting a TaskCompletion receives when every copy of the
// completion was dropped without a result (a callback that never fired
// because its request was discarded): the awaiter fails instead of hanging.
class BrokenPromise : public std::runtime_error {
public:
    BrokenPromise()
        : std::runtime_error("the operation was dropped before it produced a result")
    {
    }
};

} // namespace engine
