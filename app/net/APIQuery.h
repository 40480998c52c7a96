#pragma once

#include <string>

namespace quorin {

// One query pair of a request, appended as key=value in the order given.
struct APIQuery {
    std::string key;
    std::string value;
};

} // namespace quorin
