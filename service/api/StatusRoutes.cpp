/*
 * Counts requests and failures as they are reported, and shows them together with totals from the
 * stores and the recognizer. Answered and Failed change the counters under _mutex, and Json reads
 * them under the same lock. Page builds its HTML from Json, so both views draw on the same
 * figures. Rates come from sixty one-second buckets that are reused in place, so no timer has to
 * clear them. The counters live in memory and start from zero with a new object.
 */
#include "service/api/StatusRoutes.h"

#include <cmath>
#include <ctime>

namespace service {

namespace {

constexpr std::size_t maxErrorText = 300;
constexpr int pageRefreshSeconds = 5;

// Looks at each source character once, so an ampersand written as part of a replacement is not
// escaped a second time. Both kinds of quote are covered, which makes the result fit for attribute
// values as well as text.
std::string HtmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string UtcTime(double seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    // gmtime_r fills this local struct, where gmtime would use a buffer shared between threads.
    std::tm parts {};
    gmtime_r(&time, &parts);
    // A four-digit year gives 23 characters plus the terminator.
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

// Shows the two largest units that matter: 93784 s gives "1 d 2 h", 7384 s gives "2 h 3 min" and
// 75 s gives "1 min 15 s". A negative span, possible when the clock is set back, counts as zero.
std::string Duration(double seconds)
{
    const auto whole = static_cast<long>(std::max(0.0, seconds));
    const long days = whole / 86400;
    const long hours = whole % 86400 / 3600;
    const long minutes = whole % 3600 / 60;
    if (days > 0)
        return std::to_string(days) + " d " + std::to_string(hours) + " h";
    if (hours > 0)
        return std::to_string(hours) + " h " + std::to_string(minutes) + " min";
    return std::to_string(minutes) + " min " + std::to_string(whole % 60) + " s";
}

} // namespace

// Takes no lock of its own: the callers hold _mutex.
void StatusRoutes::PerMinute::Add(double now)
{
    const auto second = static_cast<std::int64_t>(std::floor(now));
    // Adding 60 before the second remainder keeps the slot within 0 to 59 for negative seconds
    // too: -1 gives 59, and 125 gives 5.
    const auto slot = static_cast<std::size_t>(((second % 60) + 60) % 60);
    // Seconds 65 and 125 share slot 5. When 125 arrives, the bucket still holds the count of 65,
    // which must be dropped first.
    if (_seconds[slot] != second) {
        _seconds[slot] = second;
        _counts[slot] = 0;
    }
    ++_counts[slot];
}

std::int64_t StatusRoutes::PerMinute::Count(double now)
{
    const auto second = static_cast<std::int64_t>(std::floor(now));
    std::int64_t total = 0;
    for (std::size_t i = 0; i < _counts.size(); ++i) {
        // The window is the current second and the 59 before it: at 125, seconds 66 to 125.
        // Buckets that nobody has reused since are skipped here, as are those ahead of a clock
        // that was set back.
        if (second - _seconds[i] < 60 && second >= _seconds[i])
            total += _counts[i];
    }
    return total;
}

// Keeps references, so the four objects must outlive this one. The start is read from the
// configuration's clock, so the uptime makes sense only if later `now` values come from that clock
// too.
StatusRoutes::StatusRoutes(const ServiceConfig& config, CatalogueStore& catalogue, SessionStore& sessions,
    recognition::Recognizer& recognizer)
    : _config(config)
    , _catalogue(catalogue)
    , _sessions(sessions)
    , _recognizer(recognizer)
    , _startedAt(config.clock())
{
}

void StatusRoutes::Register(Router& router)
{
    // The handler captures `this`, so this object must stay in place for as long as the router can
    // call it.
    router.Add("GET", "status", Router::Access::Open,
        [this](RequestContext& c) { return Response::Json(200, Json(c.now).dump(2)); });
}

void StatusRoutes::Answered(const std::string& route, int status, double now)
{
    std::lock_guard lock(_mutex);
    _requests.Add(now);
    // A refused call still counts as a request, but not as a recognition or a chunk.
    if (status >= 400)
        return;
    // Compared with the whole route pattern, so renaming a route means changing it here as well or
    // its rate stays at zero.
    if (route == "POST /recognition_jobs")
        _recognitions.Add(now);
    else if (route == "POST /recognition_jobs/{job}/recognition_chunks")
        _chunks.Add(now);
}

// Leaves the request rate alone: a failure shows there only if it is also reported through
// Answered.
void StatusRoutes::Failed(const std::string& route, const std::string& what, double now)
{
    std::lock_guard lock(_mutex);
    ++_serverErrors;
    // Newest first, so the oldest entry drops off the back once there are more than
    // maxRecentErrors.
    _errors.push_front(RecentError { now, route, what.substr(0, maxErrorText) });
    if (_errors.size() > maxRecentErrors)
        _errors.pop_back();
}

nlohmann::ordered_json StatusRoutes::Json(double now)
{
    const auto index = _recognizer.Stats();
    const auto lifetime = static_cast<std::int64_t>(_config.sessionHours * 3600.0);
    // The earliest creation time a live session can have, on the same lifetime the session guard
    // uses. With 24 hours and a time of 100000 this is 13600.
    const auto created = static_cast<std::int64_t>(now) - lifetime;
    nlohmann::ordered_json status;
    status["started_at"] = static_cast<std::int64_t>(_startedAt);
    status["uptime_seconds"] = static_cast<std::int64_t>(now - _startedAt);
    status["media"] = _catalogue.CountMedia();
    status["fingerprinted_media"] = index.mediaCount;
    // Hours with two decimals: 5000 s / 36 is 138.9, rounded to 139, which gives 1.39.
    status["fingerprinted_hours"] = std::round(index.audioSeconds / 36.0) / 100.0;
    status["stale_fingerprints"] = index.staleMediaCount;
    status["sessions"] = _sessions.CountSessions(created, 0);
    status["sessions_used_last_hour"]
        = _sessions.CountSessions(created, static_cast<std::int64_t>(now) - 3600);
    status["jobs_in_flight"] = _recognizer.JobCount();
    // Locked only after the store and recognizer calls, so that Answered and Failed do not wait
    // for those.
    std::lock_guard lock(_mutex);
    status["recognitions_per_minute"] = _recognitions.Count(now);
    status["chunks_per_minute"] = _chunks.Count(now);
    status["requests_per_minute"] = _requests.Count(now);
    status["server_errors"] = _serverErrors;
    status["last_errors"] = nlohmann::ordered_json::array();
    for (const auto& error : _errors)
        status["last_errors"].push_back(
            nlohmann::ordered_json { { "time", static_cast<std::int64_t>(error.time) },
                { "route", error.route }, { "error", error.what } });
    return status;
}

Response StatusRoutes::Page(double now)
{
    const auto status = Json(now);
    const std::pair<const char*, std::string> rows[] {
        { "Up since",
            UtcTime(status["started_at"].get<double>()) + " ("
                + Duration(status["uptime_seconds"].get<double>()) + ")" },
        { "Media in the catalogue", status["media"].dump() },
        { "Fingerprinted",
            status["fingerprinted_media"].dump() + " media, " + status["fingerprinted_hours"].dump()
                + " hours"
                + (status["stale_fingerprints"].get<int>() > 0
                        ? ", " + status["stale_fingerprints"].dump() + " to ingest again"
                        : "") },
        { "Sessions",
            status["sessions"].dump() + " live, " + status["sessions_used_last_hour"].dump()
                + " used in the last hour" },
        { "Recognition jobs in flight", status["jobs_in_flight"].dump() },
        { "Recognitions a minute",
            status["recognitions_per_minute"].dump() + " (" + status["chunks_per_minute"].dump()
                + " chunks)" },
        { "Requests a minute", status["requests_per_minute"].dump() },
        { "Server errors since the start", status["server_errors"].dump() },
    };
    std::string html = "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta http-equiv=\"refresh\" content=\""
        + std::to_string(pageRefreshSeconds)
        + "\"><title>Quorin service status</title><style>"
          "body{font-family:sans-serif;margin:2rem auto;max-width:48rem;color:#1d1d2b;background:#f6f6f9}"
          "h1{font-size:1.4rem}h2{font-size:1.1rem;margin-top:2rem}"
          "table{border-collapse:collapse;width:100%;background:#fff}"
          "th,td{text-align:left;padding:.5rem .8rem;border-bottom:1px solid #e2e2ea;vertical-align:top}"
          "th{width:40%;font-weight:600;color:#555}.none{color:#777}code{font-size:.9em}"
          "</style></head><body>\n<h1>Quorin service</h1>\n<table>\n";
    // The labels are literals from the table above and go in as they are; the values are escaped.
    for (const auto& [label, value] : rows)
        html += "<tr><th>" + std::string(label) + "</th><td>" + HtmlEscape(value) + "</td></tr>\n";
    html += "</table>\n<h2>Last errors</h2>\n";
    if (status["last_errors"].empty()) {
        html += "<p class=\"none\">None since the start.</p>\n";
    } else {
        html += "<table>\n";
        // Failure texts can hold characters that mean something in HTML, so route and text are
        // both escaped.
        for (const auto& error : status["last_errors"])
            html += "<tr><th>" + HtmlEscape(UtcTime(error["time"].get<double>())) + "<br><code>"
                + HtmlEscape(error["route"].get<std::string>()) + "</code></th><td>"
                + HtmlEscape(error["error"].get<std::string>()) + "</td></tr>\n";
        html += "</table>\n";
    }
    html += "<p class=\"none\">The same in JSON: <code>" + HtmlEscape(_config.basePath)
        + "/status</code>. This page reloads every " + std::to_string(pageRefreshSeconds)
        + " s.</p>\n</body></html>\n";
    return Response { 200, "text/html; charset=utf-8", std::move(html) };
}

} // namespace service
