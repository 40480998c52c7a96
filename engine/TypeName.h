#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// Readable class name for log lines ("quorin::SearchAccess").
std::string TypeName(const std::type_info& type);

} // namespace engine
