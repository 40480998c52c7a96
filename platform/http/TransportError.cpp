/*
 * Maps each transport error to a fixed English phrase held in static storage.
 */
#include "platform/http/TransportError.h"

namespace platform {

std::string_view ToString(TransportError error)
{
    switch (error) {
    case TransportError::None:
        return "none";
    case TransportError::InvalidRequest:
        return "invalid request";
    case TransportError::NameResolution:
        return "name resolution failed";
    case TransportError::ConnectionFailed:
        return "connection failed";
    case TransportError::Tls:
        return "TLS failure";
    case TransportError::TimedOut:
        return "timed out";
    case TransportError::Cancelled:
        return "cancelled";
    case TransportError::Other:
        return "transport failure";
    }
    // Reached only by a value outside the enumerators; leaving out a default label lets compilers
    // warn when a new enumerator has no case.
    return "transport failure";
}

} // namespace platform
