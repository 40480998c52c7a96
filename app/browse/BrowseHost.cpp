/*
 * Keeps the installed host as a pointer it does not own; while that is null, Current() throws and
 * TryCurrent() returns null.
 */
#include "app/browse/BrowseHost.h"

#include <stdexcept>

namespace quorin {
namespace {

BrowseHost* installed = nullptr;

} // namespace

BrowseHost& BrowseHost::Current()
{
    if (!installed)
        throw std::logic_error("BrowseHost: no app root is installed");
    return *installed;
}

BrowseHost* BrowseHost::TryCurrent()
{
    return installed;
}

void BrowseHost::Install(BrowseHost* host)
{
    installed = host;
}

} // namespace quorin
