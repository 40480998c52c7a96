/*
 * Tracks the current connection through one file-level pointer that does not own it: construction
 * sets it, destruction clears it, and the two static lookups read it.
 */
#include "app/net/ServiceConnection.h"

#include <stdexcept>

namespace quorin {
namespace {

ServiceConnection* installed = nullptr;

} // namespace

ServiceConnection::ServiceConnection(platform::HttpTransport& transport, std::string caFile)
    : m_transport(transport)
    , m_caFile(std::move(caFile))
{
    installed = this;
}

ServiceConnection::~ServiceConnection()
{
    // A connection made later may have taken over; destroying the older one must leave that one
    // installed.
    if (installed == this)
        installed = nullptr;
}

ServiceConnection& ServiceConnection::Current()
{
    if (!installed)
        throw std::logic_error("no service connection is installed: requests have no transport");
    return *installed;
}

ServiceConnection* ServiceConnection::Installed()
{
    return installed;
}

} // namespace quorin
