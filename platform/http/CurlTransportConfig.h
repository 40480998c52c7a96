#pragma once

#include <chrono>
#include <string>

namespace platform {

struct CurlTransportConfig {
    // A service that does not accept the connection within this time is
    // treated as unreachable; 10 s covers a slow mobile network's handshake.
    std::chrono::milliseconds connectTimeout { std::chrono::seconds(10) };
    // Whole transfer, connect included. An audio chunk upload is the largest
    // transfer (a few hundred kilobytes), so a minute is generous.
    std::chrono::milliseconds totalTimeout { std::chrono::seconds(60) };
    // Longest the worker sleeps in one poll when nothing wakes it; only
    // bounds how late curl's own timers are serviced.
    std::chrono::milliseconds pollInterval { std::chrono::milliseconds(1000) };
    std::string userAgent { "Quorin" };
};

} // namespace platform
