#pragma once

#include "platform/DataDirectory.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DeviceIdentifierSources {
    // Read in order; the first that holds a well-formed machine id wins.
    std::vector<std::filesystem::path> machineIdFiles { "/etc/machine-id", "/var/lib/dbus/machine-id" };
    // Where a random id is kept when the machine has none.
    DataDirectory dataDirectory;
};

// A stable identifier of this device for the service: 64 lower-case hex
// digits, the SHA-256 of an app-specific prefix and the machine id, so the
// machine id itself never leaves the device and other apps cannot correlate
// theirs with ours. Without a machine id, a random id is made once and kept
// in the data directory.
std::string DeviceIdentifier(const DeviceIdentifierSources& sources);

// Kept apart from the formula so tests can show the raw id does not leak.
inline constexpr std::string_view deviceIdentifierPrefix = "quorin-device-id:";
inline constexpr std::string_view generatedIdFileName = "device-id";

} // namespace platform
