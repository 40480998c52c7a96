#pragma once

#include "platform/DataDirectory.h"
#include "platform/DevLogSink.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>

namespace platform {

struct DevLogFileConfig {
    // 1 MiB per file: days of ordinary use, still small enough to attach to a
    // bug report.
    std::uintmax_t maxFileBytes { 1024 * 1024 };
    // Older files kept as quorin.log.1 (newest) ... quorin.log.N.
    int keptOldFiles { 3 };
};

// Appends timestamped plain-text lines to quorin.log in the data directory;
// when the file would outgrow its limit, it is renamed to quorin.log.1 (older
// ones shift up, the oldest is dropped) and a fresh file begins.
class DevLogFileSink final : public DevLogSink {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr std::string_view fileName = "quorin.log";

    explicit DevLogFileSink(
        DataDirectory directory, DevLogFileConfig config = {},
        WallClock wallClock = [] { return std::chrono::system_clock::now(); });

    void Write(engine::LogLevel level, std::string_view text) override;

    std::filesystem::path path() const { return m_directory.PathOf(fileName); }
    std::filesystem::path OldFilePath(int age) const;

private:
    bool EnsureOpen();
    void Rotate();
    std::string FormatLine(engine::LogLevel level, std::string_view text) const;

    DataDirectory m_directory;
    DevLogFileConfig m_config;
    WallClock m_wallClock;
    std::ofstream m_file;
    std::uintmax_t m_fileBytes { 0 };
    // After a failure to open the file the sink stays quiet rather than
    // retrying (and complaining) on every line.
    bool m_failed { false };
};

} // namespace platform
