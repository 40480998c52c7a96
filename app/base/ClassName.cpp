#include "app/base/ClassName.h"

#include "engine/TypeName.h"

namespace quorin {

std::string ClassName(const std::type_info& type)
{
    std::string name = engine::TypeName(type);
    // Template arguments may hold namespaces too; only the outer name's
    // qualification is dropped.
    const std::size_t templateStart = name.find('<');
    const std::size_t lastQualifier = name.rfind("::", templateStart);
    if (lastQualifier != std::string::npos)
        name.erase(0, lastQualifier + 2);
    return name;
}

} // namespace quorin
