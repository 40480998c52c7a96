/*
 * Builds the services that touch the real machine and picks their implementations. The data
 * directory comes first, since the log file, preferences, device info and analytics are made from
 * it; the log is installed before those last three, so what they log can reach its sinks. The two
 * smaller functions choose system services by window and a microphone by option.
 */
#include "app/MakePlatformServices.h"

#include "platform/AnalyticsJsonLines.h"
#include "platform/DevLogFileSink.h"
#include "platform/PreferencesFileStore.h"
#include "platform/SystemServicesDesktop.h"
#include "platform/SystemServicesHeadless.h"
#include "platform/audio/MakeMicrophone.h"

#include "app/net/ServiceConnection.h"

namespace quorin {

PlatformServices MakePlatformServices(const AppOptions& options, platform::DevLog& log,
    const platform::EnvironmentLookup& environment, std::shared_ptr<platform::DevLogStderrSink> terminal)
{
    platform::DataDirectory dataDirectory(platform::DataDirectory::Resolve(options.dataDir, environment));
    // The log file is written from the first line on, and an app that cannot
    // keep anything had better say so now than lose settings silently.
    dataDirectory.Ensure();
    // One console is shared: the log writes to it as a sink, and the returned services hand it to
    // the developer screen.
    auto console = std::make_shared<platform::DevLogConsole>();
    log.AddSink(std::move(terminal));
    log.AddSink(std::make_shared<platform::DevLogFileSink>(dataDirectory));
    log.AddSink(console);
    log.Install();

    auto preferences = std::make_unique<platform::PreferencesFileStore>(dataDirectory);
    auto deviceInfo = platform::DeviceInfo::Read(dataDirectory, environment);
    auto analytics = std::make_shared<platform::AnalyticsJsonLines>(dataDirectory);
    // The directory is moved away only here, after everything that takes it as an argument has
    // been built.
    return { std::move(dataDirectory), std::move(preferences), std::move(deviceInfo), std::move(console),
        MakeSystemServices(true), std::move(analytics) };
}

std::shared_ptr<platform::SystemServices> MakeSystemServices(bool windowed, platform::SystemServicesListener listener)
{
    if (!windowed)
        return std::make_shared<platform::SystemServicesHeadless>(std::move(listener));
    platform::SystemServicesDesktopConfig config;
    config.listener = std::move(listener);
    return std::make_shared<platform::SystemServicesDesktop>(std::move(config));
}

std::shared_ptr<platform::Microphone> MakeAppMicrophone(const AppOptions& options,
    std::shared_ptr<engine::Clock> clock, const ServiceConnection& connection, std::string serviceBaseUrl)
{
    // An unset --mic is passed as an empty string. The transport goes in as a plain address, so
    // the microphone does not keep it alive.
    return platform::MakeMicrophone(options.mic.value_or(""), options.micNoiseDb,
        { std::move(clock), &connection.transport(), std::move(serviceBaseUrl), connection.caFile() });
}

} // namespace quorin
