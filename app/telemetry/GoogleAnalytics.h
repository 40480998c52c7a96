#pragma once

#include "platform/AnalyticsBackend.h"

#include "engine/Component.h"

#include <chrono>
#include <string_view>

namespace quorin {

// Prepares the analytics backend on its first frame, once per start, and
// passes reports on to it.
class GoogleAnalytics final : public engine::Component {
public:
    // The sign-up method reported for every user.
    static constexpr std::string_view signUpMethod = "Google";
    // One identifier for every installation: users are not told apart.
    static constexpr std::string_view analyticsUserId = "user";
    static constexpr std::chrono::seconds sessionTimeout { std::chrono::minutes(30) };

    // One event "event" with the parameter "event_name".
    static void trackEvent(std::string_view eventName);
    // One event "page" with the parameter "page_name".
    static void trackPage(std::string_view pageName);

    platform::AnalyticsDependencyStatus dependencyStatus {
        platform::AnalyticsDependencyStatus::UnavailableOther
    };

protected:
    void Start() override;

private:
    void InitializeAnalytics(platform::AnalyticsBackend& backend);
};

} // namespace quorin
