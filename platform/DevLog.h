#pragma once

#include "platform/DevLogSink.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// The developer log: every line goes to each of its sinks (stderr, the log
// file, the in-app console, a recorder in tests). Safe to write from any
// thread.
class DevLog {
public:
    DevLog() = default;
    // Takes the log away from the engine again if it was installed there.
    ~DevLog();

    DevLog(const DevLog&) = delete;
    DevLog& operator=(const DevLog&) = delete;

    void AddSink(std::shared_ptr<DevLogSink> sink);
    void Write(engine::LogLevel level, std::string_view text);

    // Makes this log the engine's log sink (engine::LogInfo and friends). The
    // engine has one sink: the log installed last receives its lines.
    void Install();

private:
    struct Sinks {
        std::mutex mutex;
        std::vector<std::shared_ptr<DevLogSink>> list;
    };
    static void WriteTo(Sinks& sinks, engine::LogLevel level, std::string_view text);

    // Shared with the engine's sink, so a thread that is still logging while
    // this object goes away writes into live sinks.
    std::shared_ptr<Sinks> m_sinks { std::make_shared<Sinks>() };
    bool m_installed { false };
};

} // namespace platform
