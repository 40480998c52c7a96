#pragma once

#include "platform/DataDirectory.h"
#include "platform/Environment.h"
#include "platform/Version.h"

#include <string>

namespace platform {

// What the app asks about the device and the system. Plain values: tests
// build one with whatever they need.
struct DeviceInfo {
    std::string deviceUniqueIdentifier;
    std::string version { ApplicationVersion() };
    // English name of the system language: "Spanish", "Catalan", "English",
    // ... or "Unknown".
    std::string systemLanguage { "English" };
    std::string decimalSeparator { "." };

    // The real values of this machine and user.
    static DeviceInfo Read(const DataDirectory& dataDirectory, const EnvironmentLookup& environment);
};

} // namespace platform
