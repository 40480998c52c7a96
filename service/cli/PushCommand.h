#pragma once

#include <string>

namespace service {

struct PushOptions {
    std::string token;
    std::string text;
    std::string sender { "quorin-service" };
    // Shown above the text; the app shows its own name without one.
    std::string title;
    // The service's base URL; empty: the embedded service of `appDataDir`,
    // or else the standalone default on this machine.
    std::string serviceUrl;
    // Certificate authorities to trust instead of the system's.
    std::string caFile;
    // Where the push key is; empty: $QUORIN_PUSH_KEY, or the embedded
    // service's key file.
    std::string keyFile;
    // The data directory of an app whose embedded service is to send.
    std::string appDataDir;
};

// Sends one push message through a running service; prints what happened
// and returns the exit code (0 sent, 1 not).
int SendPush(const PushOptions& options);

} // namespace service
