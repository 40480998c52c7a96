/*
 * Sends named events and page views to the analytics backend and sets that backend up at start.
 * Both kinds of report go through one helper, which looks the services up on each call, so a
 * report does not depend on the setup having run. Setup checks the backend's dependencies first
 * and configures it only when they are available.
 */
#include "app/telemetry/GoogleAnalytics.h"

#include "app/base/Services.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"

#include "engine/Log.h"

#include <exception>
#include <string>

namespace quorin {
namespace {

// Reporting never fails its caller: without a backend, or when the backend
// throws, the report is dropped with a log line.
void Report(std::string_view name, std::string_view parameterName, std::string_view value)
{
    PlatformServices* services = Services::TryCurrent();
    if (!services || !services->analytics) {
        engine::LogWarning("analytics: no backend, dropped " + std::string(name) + " " + std::string(value));
        return;
    }
    try {
        services->analytics->LogEvent(name, parameterName, value);
    } catch (const std::exception& error) {
        engine::LogError(
            "analytics: dropped " + std::string(name) + " " + std::string(value) + ": " + error.what());
    }
}

} // namespace

void GoogleAnalytics::trackEvent(std::string_view eventName)
{
    // The kind becomes the backend's event name and the caller's name its parameter value: "login"
    // is logged as "event" with event_name = "login".
    Report("event", "event_name", eventName);
    engine::LogInfo("Event tracked. " + std::string(eventName));
}

void GoogleAnalytics::trackPage(std::string_view pageName)
{
    Report("page", "page_name", pageName);
    engine::LogInfo("Page tracked. " + std::string(pageName));
}

void GoogleAnalytics::Start()
{
    // The shared pointer is held by copy, so the backend outlives the whole setup.
    const std::shared_ptr<platform::AnalyticsBackend> backend = Services::Current().analytics;
    if (!backend) {
        engine::LogError("analytics: the app has no analytics backend; nothing will be reported");
        return;
    }
    dependencyStatus = backend->CheckAndFixDependencies();
    if (dependencyStatus != platform::AnalyticsDependencyStatus::Available) {
        engine::LogError("Could not resolve all analytics dependencies: "
            + std::string(platform::AnalyticsDependencyStatusName(dependencyStatus)));
        // Collection, user id and session timeout stay untouched on this path.
        return;
    }
    InitializeAnalytics(*backend);
}

void GoogleAnalytics::InitializeAnalytics(platform::AnalyticsBackend& backend)
{
    engine::LogInfo("Enabling data collection.");
    backend.SetCollectionEnabled(true);
    engine::LogInfo("Set user properties.");
    backend.SetUserProperty(platform::AnalyticsBackend::signUpMethodProperty, signUpMethod);
    backend.SetUserId(analyticsUserId);
    backend.SetSessionTimeout(sessionTimeout);
    // Comes last, so the user id and session timeout are set before the first event of the setup.
    GoogleAnalyticsAccess::trackEvent(GoogleAnalyticsEvent::actionType::ACTION_INIT);
    engine::LogInfo("Analytics initialization complete.");
}

} // namespace quorin
