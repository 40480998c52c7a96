#pragma once

#include "platform/AnalyticsBackend.h"
#include "platform/DataDirectory.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

// The app's own analytics backend: every event is appended as one JSON
// object on a line of its own to analytics.jsonl in the data directory,
//   {"time":"2024-05-01T10:00:00.123Z","session_id":1714557600,"user_id":"user",
//    "user_properties":{"sign_up_method":"Google"},"name":"event",
//    "parameters":{"event_name":"ACTION_INIT"}}
// and flushed at once, so nothing reported is lost when the app stops. A
// session is named by the second it began, and a new one begins when an
// event comes more than the session time-out after the previous one.
class AnalyticsJsonLines final : public AnalyticsBackend {
public:
    static constexpr std::string_view fileName = "analytics.jsonl";
    // What a session time-out is until the app sets one.
    static constexpr std::chrono::seconds defaultSessionTimeout { std::chrono::minutes(30) };

    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    explicit AnalyticsJsonLines(DataDirectory directory, WallClock now = std::chrono::system_clock::now);

    AnalyticsDependencyStatus CheckAndFixDependencies() override;
    void SetCollectionEnabled(bool enabled) override { m_collectionEnabled = enabled; }
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetUserId(std::string_view userId) override { m_userId = std::string(userId); }
    void SetSessionTimeout(std::chrono::seconds timeout) override { m_sessionTimeout = timeout; }
    void LogEvent(
        std::string_view name, std::string_view parameterName, std::string_view parameterValue) override;

    std::filesystem::path filePath() const { return m_directory.PathOf(fileName); }

private:
    bool OpenForAppending();
    std::int64_t SessionAt(std::chrono::system_clock::time_point moment);

    DataDirectory m_directory;
    WallClock m_now;
    std::ofstream m_file;
    bool m_collectionEnabled { true };
    std::string m_userId;
    std::map<std::string, std::string> m_userProperties;
    std::chrono::seconds m_sessionTimeout { defaultSessionTimeout };
    std::int64_t m_sessionId { 0 };
    std::chrono::system_clock::time_point m_lastEvent {};
    // One error line per run of failed writes, not one per event.
    bool m_writeFailureLogged { false };
};

} // namespace platform
