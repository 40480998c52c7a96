#pragma once

#include "platform/AnalyticsBackend.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct AnalyticsRecord {
    std::string name;
    std::string parameterName;
    std::string parameterValue;

    bool operator==(const AnalyticsRecord&) const = default;
};

// Keeps every event and setting, for tests. Events are kept whether or not
// collection is on, so tests also see what was reported before it was.
class AnalyticsRecorder final : public AnalyticsBackend {
public:
    AnalyticsDependencyStatus CheckAndFixDependencies() override
    {
        ++m_checkCount;
        return statusToReport;
    }
    void SetCollectionEnabled(bool enabled) override { m_collectionEnabled = enabled; }
    void SetUserProperty(std::string_view name, std::string_view value) override
    {
        m_userProperties[std::string(name)] = std::string(value);
    }
    void SetUserId(std::string_view userId) override { m_userId = std::string(userId); }
    void SetSessionTimeout(std::chrono::seconds timeout) override { m_sessionTimeout = timeout; }
    void LogEvent(
        std::string_view name, std::string_view parameterName, std::string_view parameterValue) override
    {
        m_events.push_back({ std::string(name), std::string(parameterName), std::string(parameterValue) });
    }

    // What the next check answers.
    AnalyticsDependencyStatus statusToReport { AnalyticsDependencyStatus::Available };

    const std::vector<AnalyticsRecord>& events() const { return m_events; }
    // The values of the events named `name` ("event" or "page"), in order.
    std::vector<std::string> ValuesOf(std::string_view name) const;
    void ClearEvents() { m_events.clear(); }

    int checkCount() const { return m_checkCount; }
    std::optional<bool> collectionEnabled() const { return m_collectionEnabled; }
    const std::map<std::string, std::string>& userProperties() const { return m_userProperties; }
    const std::optional<std::string>& userId() const { return m_userId; }
    std::optional<std::chrono::seconds> sessionTimeout() const { return m_sessionTimeout; }

private:
    std::vector<AnalyticsRecord> m_events;
    int m_checkCount { 0 };
    std::optional<bool> m_collectionEnabled;
    std::map<std::string, std::string> m_userProperties;
    std::optional<std::string> m_userId;
    std::optional<std::chrono::seconds> m_sessionTimeout;
};

} // namespace platform
