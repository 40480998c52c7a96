#pragma once

#include "platform/AnalyticsBackend.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/DataDirectory.h"
#include "platform/DevLogConsole.h"
#include "platform/DeviceInfo.h"
#include "platform/Preferences.h"
#include "platform/PushBackend.h"
#include "platform/PushRecorder.h"
#include "platform/SystemServices.h"
#include "platform/SystemServicesRecorder.h"
#include "platform/audio/Microphone.h"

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
    // The program puts the local backend in place once it knows its service.
    std::shared_ptr<platform::PushBackend> push { std::make_shared<platform::PushRecorder>() };
    // The app installs it as the current microphone while it runs; without
    // one it leaves the current microphone alone (tests install theirs).
    std::shared_ptr<platform::Microphone> microphone;
};

} // namespace quorin
