#pragma once

#include <string>

namespace quorin {

// The developer screen's deployment settings: the two services it switches
// between, its access codes and the link that passes the push token on.
// They start as the build configured them (README, "Build settings"); the
// program replaces the service URLs with the ones of this run (its service
// for production, --pre-service for pre-production). No code is written
// into the sources.
struct DevSettings {
    std::string productionUrl;
    std::string preProductionUrl;
    std::string level1Code;
    std::string level2Code;
    std::string tokenCode;
    // The token's message text is appended to it, URL-encoded.
    std::string messagingLink;

    // The build's values.
    static DevSettings FromBuild();
    // The settings in force; FromBuild() until the program changes them.
    static DevSettings& Current();
};

} // namespace quorin
