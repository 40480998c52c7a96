#pragma once

#include "app/AppOptions.h"
#include "app/base/PlatformServices.h"

#include "platform/DevLog.h"
#include "platform/DevLogStderrSink.h"
#include "platform/Environment.h"
#include "platform/audio/Microphone.h"

#include "engine/Clock.h"

#include <memory>

namespace quorin {

class ServiceConnection;

// The real services for this user: the data directory from the options and
// the environment, the developer log (stderr, log file, console) installed as
// the engine's log, the preferences file, this machine's device info, the
// desktop's system services (a run without a window replaces them) and the
// analytics file.
// The log's terminal lines go to `terminal`.
// Throws std::runtime_error with a readable reason when the data directory or
// the preferences cannot be used.
PlatformServices MakePlatformServices(const AppOptions& options, platform::DevLog& log,
    const platform::EnvironmentLookup& environment, std::shared_ptr<platform::DevLogStderrSink> terminal);

// The system services of a run: the desktop's helpers in a window; without
// one, nothing is handed to another program. Either way `listener` hears
// what was opened or shared.
std::shared_ptr<platform::SystemServices> MakeSystemServices(
    bool windowed, platform::SystemServicesListener listener = {});

// The microphone --mic and --mic-noise-db ask for, the machine's by
// default; a demo soundtrack comes from the service at `serviceBaseUrl`
// over `connection`, and recordings are paced by `clock`. Throws
// std::invalid_argument or std::runtime_error saying what is wrong.
std::shared_ptr<platform::Microphone> MakeAppMicrophone(const AppOptions& options,
    std::shared_ptr<engine::Clock> clock, const ServiceConnection& connection, std::string serviceBaseUrl);

} // namespace quorin
