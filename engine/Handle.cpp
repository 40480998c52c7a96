/*
 * Turns a failed handle access into a DestroyedObject whose message names the type and tells an
 * empty handle from an outlived one.
 */
#include "engine/Handle.h"

#include "engine/TypeName.h"

namespace engine {

void ThrowDestroyedObject(const std::type_info& type, bool wasEmpty)
{
    const std::string name = TypeName(type);
    if (wasEmpty)
        throw DestroyedObject("empty Handle<" + name + "> used: it never referred to an object");
    throw DestroyedObject("the " + name + " behind this handle has been destroyed but is still being used");
}

} // namespace engine
