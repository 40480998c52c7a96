/*
 * Loads a preferences map from a JSON file and replaces that file as a whole. Load clears a
 * left-over temporary file, then returns the parsed values, or sets an unusable file aside and
 * returns an empty map, so that a later Write does not destroy content that could not be
 * understood. Write puts the serialised map in a temporary file beside the real one, flushes it,
 * renames it into place and flushes the folder. That order matters: a rename before the flush
 * could leave the real name pointing at incomplete content after a power cut.
 */
#include "platform/PreferencesFile.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// Takes errno first thing, before anything else can overwrite it.
std::system_error systemError(const char* what, const std::filesystem::path& path)
{
    const int code = errno;
    return std::system_error(code, std::generic_category(), std::string(what) + " " + path.string());
}

// Closes the descriptor it holds unless it was handed back with `Release`.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    // A negative descriptor, from a failed open or after Release, is left alone.
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd { -1 };
};

// The system may accept only part of the text, so each round continues after the bytes already
// taken. A call interrupted by a signal is repeated from the same place.
void writeAll(int fd, const std::string& text, const std::filesystem::path& path)
{
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t result = ::write(fd, text.data() + written, text.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
            throw systemError("cannot write", path);
        written += static_cast<std::size_t>(result);
    }
}

void syncDirectoryOf(const std::filesystem::path& path)
{
    // A bare file name has an empty parent path, which open would reject; its folder is the
    // current one.
    std::filesystem::path directory = path.parent_path().empty() ? "." : path.parent_path();
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The exception is built while fd is still open, so closing it cannot change errno first.
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        throw systemError("cannot flush the folder", directory);
}

std::string serialise(const PreferenceMap& values)
{
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value))
            document[key] = *number;
        else
            document[key] = std::get<std::string>(value);
    }
    try {
        return document.dump(1, '\t');
    } catch (const nlohmann::json::type_error&) {
        // A string that is not UTF-8 must not stop every other setting from
        // being saved; its bad bytes become U+FFFD.
        engine::LogWarning("preferences: a value is not valid UTF-8; its invalid bytes are replaced");
        return document.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    }
}

struct Parsed {
    PreferenceMap values;
    std::vector<std::string> unreadable; // keys whose value is neither a string nor an int
};

// Gives nothing when the text is not JSON or its top level is not an object. With exceptions
// switched off, the library reports a syntax error as a discarded document. A single unsuitable
// value does not fail the whole: its key goes into unreadable.
std::optional<Parsed> parse(const std::string& text)
{
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    Parsed parsed;
    for (const auto& [key, value] : document.items()) {
        // The library holds a parsed 5 as unsigned and -5 as signed, so whole numbers need two
        // branches, each with its range check. 3000000000 is above INT_MAX and 1.5 is a float, so
        // both count as unreadable.
        if (value.is_string()) {
            parsed.values.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer() && !value.is_number_unsigned()
            && value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX) {
            parsed.values.emplace(key, static_cast<int>(value.get<long long>()));
        } else if (value.is_number_unsigned() && value.get<unsigned long long>() <= INT_MAX) {
            parsed.values.emplace(key, static_cast<int>(value.get<unsigned long long>()));
        } else {
            parsed.unreadable.push_back(key);
        }
    }
    return parsed;
}

// For the log: the keys a and b become "a", "b".
std::string joined(const std::vector<std::string>& keys)
{
    std::string text;
    for (const auto& key : keys)
        text += (text.empty() ? "\"" : ", \"") + key + "\"";
    return text;
}

// UTC time without colons or spaces, so it can be part of a file name. A four-digit year gives 16
// characters, well within the buffer.
std::string utcStamp()
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts {};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &parts);
    return stamp;
}

} // namespace

PreferencesFile::PreferencesFile(std::filesystem::path path)
    : m_path(std::move(path))
{
}

std::filesystem::path PreferencesFile::temporaryPath() const
{
    std::filesystem::path temporary = m_path;
    temporary += ".tmp";
    return temporary;
}

PreferenceMap PreferencesFile::Load()
{
    std::error_code error;
    // Write counts only once its rename is done, so a temporary file found here was never put in
    // place and m_path is still the one to read.
    if (std::filesystem::remove(temporaryPath(), error))
        engine::LogInfo("preferences: removed the unfinished write " + temporaryPath().string());

    const auto status = std::filesystem::status(m_path, error);
    // Tested before the error code, because a missing file may set that too and is the normal
    // first start, not a failure.
    if (status.type() == std::filesystem::file_type::not_found)
        return {};
    if (error || status.type() != std::filesystem::file_type::regular)
        throw std::runtime_error("cannot read the preferences file " + m_path.string() + ": "
            + (error ? error.message() : "it is not a regular file"));
    // On failure file_size returns the largest possible value, which would look like a huge file.
    // The error is therefore tested after the call, and such a file goes on to the read below
    // instead of being moved.
    if (std::filesystem::file_size(m_path, error) > maxFileBytes && !error) {
        std::filesystem::path aside = MoveAside();
        engine::LogWarning("preferences: " + m_path.string() + " is larger than "
            + std::to_string(maxFileBytes / (1024 * 1024))
            + " MB, far more than preferences ever need; moved it to " + aside.string()
            + " and started with empty preferences");
        return {};
    }
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        const int code = errno;
        throw std::runtime_error("cannot read the preferences file " + m_path.string() + ": "
            + std::generic_category().message(code));
    }
    std::ostringstream text;
    // An empty file gives an empty text, which is not JSON, so it ends up moved aside like any
    // other invalid file.
    text << in.rdbuf();
    if (in.bad())
        throw std::runtime_error("cannot read the preferences file " + m_path.string());

    if (auto parsed = parse(text.str())) {
        if (!parsed->unreadable.empty()) {
            // The readable keys stay; the file as it was is kept for whoever
            // wants the others back, since the next change rewrites it.
            std::filesystem::path aside = CopyAside();
            engine::LogWarning("preferences: " + joined(parsed->unreadable) + " in " + m_path.string()
                + " hold neither a text nor a whole number and were dropped; kept the other "
                + std::to_string(parsed->values.size()) + "; the file as it was is at " + aside.string());
        }
        // The map is a member of the optional, so without the move it would be copied.
        return std::move(parsed->values);
    }
    std::filesystem::path aside = MoveAside();
    engine::LogWarning("preferences: " + m_path.string() + " is not a valid preferences file; moved it to "
        + aside.string() + " and started with empty preferences");
    return {};
}

std::filesystem::path PreferencesFile::AsidePath() const
{
    std::filesystem::path base = m_path;
    base += ".corrupt-" + utcStamp();
    std::filesystem::path aside = base;
    // Files set aside within the same second would share a name; the second gets "-2" at its end,
    // the third "-3".
    for (int attempt = 2; std::filesystem::exists(aside); ++attempt) {
        aside = base;
        aside += "-" + std::to_string(attempt);
    }
    return aside;
}

// Leaves the original in place, so the readable keys still load next time if nothing is written
// before then. A failed copy throws and so ends Load before any value is handed out.
std::filesystem::path PreferencesFile::CopyAside() const
{
    const std::filesystem::path aside = AsidePath();
    std::filesystem::copy_file(m_path, aside);
    return aside;
}

std::filesystem::path PreferencesFile::MoveAside() const
{
    // Afterwards nothing is left at m_path, so the next Load starts empty unless a Write came in
    // between.
    const std::filesystem::path aside = AsidePath();
    std::filesystem::rename(m_path, aside);
    return aside;
}

void PreferencesFile::Write(const PreferenceMap& values)
{
    const std::string text = serialise(values);
    const std::filesystem::path temporary = temporaryPath();
    try {
        // O_TRUNC drops whatever an earlier attempt left. A newly created file is readable and
        // writable by its owner alone, and the rename carries those permissions over to the real
        // file.
        FileDescriptor fd(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR));
        if (fd.get() < 0)
            throw systemError("cannot create", temporary);
        writeAll(fd.get(), text, temporary);
        if (::fsync(fd.get()) != 0)
            throw systemError("cannot flush", temporary);
        // Ownership is given up first, so the destructor cannot close the same number a second
        // time. The result is checked because close can still report a write error.
        if (::close(fd.Release()) != 0)
            throw systemError("cannot close", temporary);
    } catch (const std::system_error&) {
        // A separate error code keeps a failed clean-up from replacing the exception being passed
        // on.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    if (beforeReplace)
        beforeReplace();
    if (::rename(temporary.c_str(), m_path.c_str()) != 0) {
        // Built before the clean-up, since remove may overwrite errno.
        std::system_error error = systemError("cannot replace", m_path);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw error;
    }
    // Without this the rename itself may not survive a power cut.
    syncDirectoryOf(m_path);
}

} // namespace platform
