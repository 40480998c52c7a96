/*
 * Redirects the engine's log into a vector for as long as the object lives, so a test can count
 * lines by level or search their text. The constructor installs the sink and the destructor clears
 * it, so create the object before the calls whose output is checked.
 */
#pragma once

#include "engine/Log.h"

#include <string>
#include <vector>

namespace enginetest {

// Collects the engine's log lines while it lives.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture()
    {
        // The sink holds this, so the object must stay at its address until the destructor clears
        // the sink.
        engine::SetLogSink([this](engine::LogLevel level, std::string_view text) {
            lines.push_back({ level, std::string(text) });
        });
    }
    ~LogCapture() { engine::SetLogSink(nullptr); }

    std::size_t Count(engine::LogLevel level) const
    {
        std::size_t n = 0;
        for (const auto& line : lines)
            n += line.level == level ? 1 : 0;
        return n;
    }

    bool Contains(engine::LogLevel level, const std::string& fragment) const
    {
        for (const auto& line : lines)
            if (line.level == level && line.text.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    std::vector<Line> lines;
};

} // namespace enginetest
