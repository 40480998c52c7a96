/*
 * Keeps the installed root as a plain pointer it does not own; after Install(nullptr), Current
 * throws and TryCurrent returns null.
 */
#include "app/timeline/TimelineHost.h"

#include <stdexcept>

namespace quorin {
namespace {

TimelineHost* installed = nullptr;

} // namespace

TimelineHost& TimelineHost::Current()
{
    if (!installed)
        throw std::logic_error("TimelineHost: no app root is installed");
    return *installed;
}

TimelineHost* TimelineHost::TryCurrent()
{
    return installed;
}

void TimelineHost::Install(TimelineHost* host)
{
    installed = host;
}

} // namespace quorin
