#pragma once

#include "platform/SystemServices.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

namespace quorin {

// The app's events for whoever drives it from outside, one JSON object a
// line, written as they happen:
//   {"event":"screen","name":"Search"}
//   {"event":"open_url","url":"https://..."}
//   {"event":"share","subject":"...","text":"..."}
//   {"event":"popup","kind":"NeedLogin","code":2,"text":""}
//   {"event":"purchase_click","product":"...","link":"..."}
// Pop-ups are reported as the hub is asked for them: `kind` is the pop-up
// type's name with its number as `code`, or "error" (code and message of
// the error), "message" (the picture code, the message and a "title") and
// "generic" (code 0, the description and a "title").
class EventStream {
public:
    enum class Format {
        Json,
        // A line a person reads for each event that has one
        // (EventNarration.h), after the seconds since the stream began.
        Readable,
    };

    explicit EventStream(std::ostream& out, Format format = Format::Json)
        : m_out(out)
        , m_format(format)
    {
    }

    void Write(const nlohmann::ordered_json& event);

    void Screen(std::string_view name);
    void OpenUrl(std::string_view url);
    void Share(const platform::ShareRequest& request);
    // `title` is left out when empty.
    void PopUp(std::string_view kind, double code, std::string_view text, std::string_view title = {});

    // Hears the system services on this stream's behalf.
    platform::SystemServicesListener listener();

    // How many events of this name have been written.
    int written(const std::string& name) const;

private:
    std::ostream& m_out;
    Format m_format { Format::Json };
    std::chrono::steady_clock::time_point m_began { std::chrono::steady_clock::now() };
    std::map<std::string, int, std::less<>> m_written;
};

} // namespace quorin
