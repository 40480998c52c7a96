#pragma once

#include <string_view>

namespace platform {

// Why a transfer produced no HTTP reply at all. An HTTP status of 400 or more
// is not a transport error: the server answered, and the status says how.
enum class TransportError {
    None,
    InvalidRequest, // malformed URL, unsupported scheme, unsafe header
    NameResolution, // the host name did not resolve
    ConnectionFailed, // refused, unreachable, reset before a reply
    Tls, // handshake failed or the certificate was not trusted
    TimedOut, // connect or total time-out elapsed
    Cancelled, // the transport shut down before the transfer ended
    Other, // anything else the network stack reported
};

std::string_view ToString(TransportError error);

} // namespace platform
