/*
 * Turns each event into one JSON line and appends it to a file that stays open between events.
 * LogEvent reads the clock, settles the session, adds the user settings stored so far, and then
 * writes. The dependency check uses the same opening step as LogEvent, so a successful check
 * leaves the file ready for the first event.
 */
#include "platform/AnalyticsJsonLines.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>

namespace platform {
namespace {

std::string UtcTimestamp(std::chrono::system_clock::time_point moment)
{
    using namespace std::chrono;
    // Rounds down rather than towards zero, so the milliseconds are not negative even before 1970:
    // -0.25 s becomes second -1 plus 750 ms.
    const auto wholeSeconds = floor<seconds>(moment);
    const auto fraction = static_cast<int>(duration_cast<milliseconds>(moment - wholeSeconds).count());
    const std::time_t since1970 = system_clock::to_time_t(wholeSeconds);
    std::tm utc {};
    gmtime_r(&since1970, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
        utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, fraction);
    return text;
}

} // namespace

AnalyticsJsonLines::AnalyticsJsonLines(DataDirectory directory, WallClock now)
    : m_directory(std::move(directory))
    , m_now(std::move(now))
{
}

AnalyticsDependencyStatus AnalyticsJsonLines::CheckAndFixDependencies()
{
    if (OpenForAppending())
        return AnalyticsDependencyStatus::Available;
    return AnalyticsDependencyStatus::UnavailablePermission;
}

void AnalyticsJsonLines::SetUserProperty(std::string_view name, std::string_view value)
{
    m_userProperties[std::string(name)] = std::string(value);
}

bool AnalyticsJsonLines::OpenForAppending()
{
    // A stream on which a write has failed is not reused but closed and opened again, so each
    // later event retries.
    if (m_file.is_open() && m_file.good())
        return true;
    m_file.close();
    // Closing a stream that was not open sets its fail bit.
    m_file.clear();
    try {
        m_directory.Ensure();
    } catch (const std::exception& error) {
        engine::LogError(std::string("analytics: ") + error.what());
        return false;
    }
    m_file.open(filePath(), std::ios::out | std::ios::app | std::ios::binary);
    if (!m_file.is_open()) {
        engine::LogError("analytics: cannot open " + filePath().string() + " for appending");
        return false;
    }
    return true;
}

std::int64_t AnalyticsJsonLines::SessionAt(std::chrono::system_clock::time_point moment)
{
    // An id of 0 means no session yet. With a time-out of 1800 s, a gap of exactly 1800 s keeps
    // the session and a longer one starts another.
    if (m_sessionId == 0 || moment - m_lastEvent > m_sessionTimeout)
        m_sessionId = std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
    m_lastEvent = moment;
    return m_sessionId;
}

void AnalyticsJsonLines::LogEvent(
    std::string_view name, std::string_view parameterName, std::string_view parameterValue)
{
    if (!m_collectionEnabled)
        return;
    // Read once, so the time stamp and the session are based on the same moment.
    const auto moment = m_now();
    // The ordered type keeps keys in the order they are added here.
    nlohmann::ordered_json line;
    line["time"] = UtcTimestamp(moment);
    line["session_id"] = SessionAt(moment);
    if (!m_userId.empty())
        line["user_id"] = m_userId;
    if (!m_userProperties.empty())
        line["user_properties"] = m_userProperties;
    line["name"] = name;
    line["parameters"] = { { std::string(parameterName), parameterValue } };

    // Texts that are not valid UTF-8 are written with replacement characters
    // instead of losing the whole event.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (OpenForAppending()) {
        m_file << text << '\n';
        // Flushing before the check makes a failed write show up for this event rather than a
        // later one.
        m_file.flush();
        if (m_file.good()) {
            // A success re-arms the error message for the next run of failures.
            m_writeFailureLogged = false;
            return;
        }
    }
    if (!m_writeFailureLogged)
        engine::LogError("analytics: could not append to " + filePath().string() + "; events are being lost");
    m_writeFailureLogged = true;
}

} // namespace platform
