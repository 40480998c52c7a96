#pragma once

#include <string>
#include <typeinfo>

namespace quorin {

// A type's own name without its namespaces ("NetworkController" for
// quorin::NetworkController): the name the system's messages show.
std::string ClassName(const std::type_info& type);

} // namespace quorin
