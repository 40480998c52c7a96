/*
 * Writes the app's events to an output stream and counts them by name. The named methods only
 * build a JSON object and hand it to Write, the one place that formats, flushes and counts. Write
 * prints either the object itself or the line NarrateEvent makes of it.
 */
#include "app/automation/EventStream.h"

#include "app/automation/EventNarration.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>

namespace quorin {

void EventStream::Write(const nlohmann::ordered_json& event)
{
    // Flushed line by line: a script reading the pipe acts on each at once.
    if (m_format == Format::Json) {
        // An indent of -1 keeps the object on one line, which readers of the stream split on. The
        // replace handler swaps invalid UTF-8 for the replacement character, where the default
        // would throw.
        m_out << event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << std::endl;
    } else if (const std::optional<std::string> line = NarrateEvent(event)) {
        const std::chrono::duration<double> since = std::chrono::steady_clock::now() - m_began;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%6.1f s  ", since.count());
        m_out << seconds << *line << std::endl;
    }
    // Counted in both formats, even when the readable one had no line to print. An event without a
    // text name is not counted.
    if (const auto name = event.find("event"); name != event.end() && name->is_string())
        ++m_written[name->get<std::string>()];
}

int EventStream::written(const std::string& name) const
{
    const auto found = m_written.find(name);
    return found == m_written.end() ? 0 : found->second;
}

void EventStream::Screen(std::string_view name)
{
    Write({ { "event", "screen" }, { "name", name } });
}

void EventStream::OpenUrl(std::string_view url)
{
    Write({ { "event", "open_url" }, { "url", url } });
}

void EventStream::Share(const platform::ShareRequest& request)
{
    Write({ { "event", "share" }, { "subject", request.subject }, { "text", request.text } });
}

// The bound of 1e15 keeps the conversion to a 64-bit integer in range and exact. Other codes stay
// floating point: 2.5 is written as 2.5, and NaN comes out as null in JSON.
void EventStream::PopUp(std::string_view kind, double code, std::string_view text, std::string_view title)
{
    nlohmann::ordered_json event { { "event", "popup" }, { "kind", kind } };
    // Codes are whole numbers (HTTP statuses, picture codes); 500, not 500.0.
    if (std::isfinite(code) && code == std::trunc(code) && std::fabs(code) < 1e15)
        event["code"] = static_cast<std::int64_t>(code);
    else
        event["code"] = code;
    event["text"] = text;
    if (!title.empty())
        event["title"] = title;
    Write(event);
}

// Both callbacks hold a bare pointer to this stream, so it must stay in place and outlive every
// copy of the listener.
platform::SystemServicesListener EventStream::listener()
{
    return { [this](std::string_view url) { OpenUrl(url); },
        [this](const platform::ShareRequest& request) { Share(request); } };
}

} // namespace quorin
