#pragma once

#include "platform/DevLogSink.h"

#include <atomic>
#include <iosfwd>

namespace platform {

// "[warning] text" lines with the markup taken out, for a terminal.
class DevLogStderrSink final : public DevLogSink {
public:
    DevLogStderrSink();
    explicit DevLogStderrSink(std::ostream& out);

    void Write(engine::LogLevel level, std::string_view text) override;

    // Lines below `least` are left to the other sinks from now on: a
    // terminal that watches something else (a demo's story on stdout) keeps
    // only the warnings and errors. Any thread.
    void ShowFrom(engine::LogLevel least) { m_least = least; }

private:
    std::ostream& m_out;
    std::atomic<engine::LogLevel> m_least { engine::LogLevel::Info };
};

} // namespace platform
