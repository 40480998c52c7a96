#pragma once

#include "engine/Log.h"

#include <string>
#include <string_view>

namespace platform {

struct DevLogLine {
    engine::LogLevel level { engine::LogLevel::Info };
    std::string text;

    bool operator==(const DevLogLine&) const = default;
};

inline std::string_view LevelName(engine::LogLevel level)
{
    switch (level) {
    case engine::LogLevel::Info:
        return "info";
    case engine::LogLevel::Warning:
        return "warning";
    case engine::LogLevel::Error:
        return "error";
    }
    return "unknown";
}

// One place developer log lines go to. The log calls its sinks one at a time
// under its own lock, from whichever thread logged. A sink must not log in
// turn: that would wait for the lock it is called under.
class DevLogSink {
public:
    virtual ~DevLogSink() = default;
    virtual void Write(engine::LogLevel level, std::string_view text) = 0;
};

} // namespace platform
