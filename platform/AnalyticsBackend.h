#pragma once

#include <chrono>
#include <string_view>

namespace platform {

// The outcome of the backend's check of what it needs to work.
enum class AnalyticsDependencyStatus {
    Available,
    // The status before any check: unavailable, for no particular reason.
    UnavailableOther,
    // The backend cannot write where it keeps its records.
    UnavailablePermission,
};

std::string_view AnalyticsDependencyStatusName(AnalyticsDependencyStatus status);

// Where usage facts go: events with one text parameter, plus the few
// settings the app makes once at start-up. Used from the main thread;
// reporting never throws to its caller nor blocks it for long.
class AnalyticsBackend {
public:
    // The standard user property that says how the user signed up.
    static constexpr std::string_view signUpMethodProperty = "sign_up_method";

    virtual ~AnalyticsBackend() = default;

    // Checks, and where it can repairs, what the backend needs.
    virtual AnalyticsDependencyStatus CheckAndFixDependencies() = 0;

    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    // Inactivity after which the next event starts a new session.
    virtual void SetSessionTimeout(std::chrono::seconds timeout) = 0;

    virtual void LogEvent(
        std::string_view name, std::string_view parameterName, std::string_view parameterValue)
        = 0;
};

} // namespace platform
