/*
 * Keeps the pointer behind Current(): each new context replaces the one before, and destroying a
 * replaced context leaves the newer one installed.
 */
#include "app/net/RequestContext.h"

#include <stdexcept>

namespace quorin {
namespace {

RequestContext* installed = nullptr;

} // namespace

RequestContext::RequestContext()
{
    installed = this;
}

RequestContext::~RequestContext()
{
    if (installed == this)
        installed = nullptr;
}

RequestContext& RequestContext::Current()
{
    if (!installed)
        throw std::logic_error("no request context is installed: requests cannot be prepared");
    return *installed;
}

} // namespace quorin
