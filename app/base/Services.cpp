/*
 * Holds one process-wide pointer to services it does not own, so whoever installs them must
 * install null before they are destroyed.
 */
#include "app/base/Services.h"

#include <stdexcept>

namespace quorin {
namespace {

PlatformServices* installed = nullptr;

} // namespace

PlatformServices& Services::Current()
{
    if (!installed)
        throw std::logic_error("no app is running: the platform services are not installed");
    return *installed;
}

PlatformServices* Services::TryCurrent()
{
    return installed;
}

void Services::Install(PlatformServices* services)
{
    installed = services;
}

} // namespace quorin
