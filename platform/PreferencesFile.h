#pragma once

#include "platform/PreferencesMemoryStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace platform {

// The preferences as one JSON object on disk: {"key": 1, "other": "text"}.
// Replacing it goes through a temporary file that is flushed to disk and then
// renamed over the old one, so after a crash at any moment the file holds the
// old content or the new one in full, never a mix.
class PreferencesFile {
public:
    explicit PreferencesFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path temporaryPath() const;

    // Preferences are a few kilobytes; a file past this is refused.
    static constexpr std::uintmax_t maxFileBytes = 8 * 1024 * 1024;

    // The stored values; none when there is no file yet. A file that is not
    // a preferences object, or is larger than maxFileBytes, is moved aside
    // (its name gets ".corrupt-<UTC time>") with a warning in the log, and
    // gives none. Keys whose value is neither a text nor an int are dropped
    // with a warning naming them; the others are kept, and a copy of the file
    // as it was is left beside it. A left-over temporary file of
    // an interrupted write is removed. Throws std::runtime_error when the file
    // exists but cannot be read, rather than overwrite what it may hold.
    PreferenceMap Load();

    // Throws std::system_error when a step fails; the old file is then intact.
    void Write(const PreferenceMap& values);

    // Runs when the new content is safe in the temporary file, just before it
    // replaces the old one: the moment a crash must not cost anything.
    std::function<void()> beforeReplace;

private:
    std::filesystem::path AsidePath() const;
    std::filesystem::path MoveAside() const;
    std::filesystem::path CopyAside() const;

    std::filesystem::path m_path;
};

} // namespace platform
