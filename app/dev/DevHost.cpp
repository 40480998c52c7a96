/*
 * Keeps one non-owning pointer to the installed host; Install overwrites it, and without one
 * Current throws where TryCurrent returns null.
 */
#include "app/dev/DevHost.h"

#include <stdexcept>

namespace quorin {
namespace {

DevHost* installed = nullptr;

} // namespace

DevHost& DevHost::Current()
{
    if (!installed)
        throw std::logic_error("DevHost: no app root is installed");
    return *installed;
}

DevHost* DevHost::TryCurrent()
{
    return installed;
}

void DevHost::Install(DevHost* host)
{
    installed = host;
}

} // namespace quorin
