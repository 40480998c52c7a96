#pragma once

#include "app/AppOptions.h"

#include "platform/AnalyticsBackend.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/DataDirectory.h"
#include "platform/DevLog.h"
#include "platform/DevLogConsole.h"
#include "platform/DeviceInfo.h"
#include "platform/Environment.h"
#include "platform/Preferences.h"
#include "platform/SystemServices.h"
#include "platform/SystemServicesRecorder.h"

#include <iosfwd>
#include <memory>

namespace quorin {

// The outside world as the app sees it. The program makes the real ones;
// tests make doubles (in-memory preferences, a temp folder, fixed device
// values).
struct PlatformServices {
    platform::DataDirectory dataDirectory;
    std::unique_ptr<platform::Preferences> preferences;
    platform::DeviceInfo deviceInfo;
    // Lines for the developer screen's console.
    std::shared_ptr<platform::DevLogConsole> console { std::make_shared<platform::DevLogConsole>() };
    // Recorders unless the program installs the real ones.
    std::shared_ptr<platform::SystemServices> systemServices {
        std::make_shared<platform::SystemServicesRecorder>()
    };
    std::shared_ptr<platform::AnalyticsBackend> analytics { std::make_shared<platform::AnalyticsRecorder>() };
};

// The real services for this user: the data directory from the options and
// the environment, the developer log (stderr, log file, console) installed as
// the engine's log, the preferences file, this machine's device info, the
// desktop's system services and the analytics file.
// The log's terminal lines go to `logStream`.
// Throws std::runtime_error with a readable reason when the data directory or
// the preferences cannot be used.
PlatformServices MakePlatformServices(const AppOptions& options, platform::DevLog& log,
    const platform::EnvironmentLookup& environment, std::ostream& logStream);

} // namespace quorin
