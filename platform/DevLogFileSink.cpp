/*
 * Appends log lines to a file and rotates it by size. Write opens the file on first use, formats
 * the line, and closes and reopens around a rotation if the line would not fit. The stream and
 * byte count have no lock here, so calls must come one at a time, as DevLog makes them.
 */
#include "platform/DevLogFileSink.h"

#include "platform/DevLogMarkup.h"

#include <ctime>
#include <exception>
#include <iostream>
#include <system_error>

namespace platform {

DevLogFileSink::DevLogFileSink(DataDirectory directory, DevLogFileConfig config, WallClock wallClock)
    : m_directory(std::move(directory))
    , m_config(config)
    , m_wallClock(std::move(wallClock))
{
}

std::filesystem::path DevLogFileSink::OldFilePath(int age) const
{
    std::filesystem::path old = path();
    old += "." + std::to_string(age);
    return old;
}

void DevLogFileSink::Write(engine::LogLevel level, std::string_view text)
{
    if (!EnsureOpen())
        return;
    const std::string line = FormatLine(level, text);
    // With a limit of 100 and 90 bytes written, a 10-byte line still fits and an 11-byte one
    // rotates. An empty file takes a line of any length, so an oversized line does not cause a
    // rotation of nothing.
    if (m_fileBytes > 0 && m_fileBytes + line.size() > m_config.maxFileBytes) {
        Rotate();
        if (!EnsureOpen())
            return;
    }
    m_file << line;
    m_file.flush();
    m_fileBytes += line.size();
}

bool DevLogFileSink::EnsureOpen()
{
    if (m_file.is_open())
        return true;
    if (m_failed)
        return false;
    try {
        m_directory.Ensure();
        // Append mode continues the file left by an earlier run, which is why its present size is
        // read next.
        m_file.open(path(), std::ios::binary | std::ios::app);
        if (!m_file)
            throw std::runtime_error("cannot open " + path().string());
        std::error_code error;
        m_fileBytes = std::filesystem::file_size(path(), error);
        if (error)
            m_fileBytes = 0;
        return true;
    } catch (const std::exception& error) {
        // Logging the failure would come back to this sink; stderr is the
        // one place left to say it.
        std::cerr << "[error] the log file is off: " << error.what() << '\n';
        m_failed = true;
        return false;
    }
}

void DevLogFileSink::Rotate()
{
    m_file.close();
    // Older files may not exist yet, so failures to remove or rename are expected and passed over.
    std::error_code ignored;
    if (m_config.keptOldFiles <= 0) {
        std::filesystem::remove(path(), ignored);
        return;
    }
    // With three kept files, .3 is removed, .2 becomes .3, .1 becomes .2 and the current file
    // becomes .1. Going from oldest to newest keeps a rename from overwriting a file that has yet
    // to move.
    std::filesystem::remove(OldFilePath(m_config.keptOldFiles), ignored);
    for (int age = m_config.keptOldFiles - 1; age >= 1; --age)
        std::filesystem::rename(OldFilePath(age), OldFilePath(age + 1), ignored);
    std::filesystem::rename(path(), OldFilePath(1), ignored);
}

std::string DevLogFileSink::FormatLine(engine::LogLevel level, std::string_view text) const
{
    using namespace std::chrono;
    const system_clock::time_point now = m_wallClock();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts {};
    gmtime_r(&seconds, &parts);
    char stamp[40];
    std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &parts);
    // strftime has no milliseconds, so they are added where it stopped, padded to three digits: 7
    // becomes ".007Z".
    std::snprintf(stamp + length, sizeof stamp - length, ".%03dZ",
        static_cast<int>(millis < 0 ? millis + 1000 : millis));
    std::string line = stamp;
    line += ' ';
    line += LevelName(level);
    line += ' ';
    line += StripMarkup(text);
    line += '\n';
    return line;
}

} // namespace platform
