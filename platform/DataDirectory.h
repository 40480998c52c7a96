#pragma once

#include "platform/Environment.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The one folder the app writes to: preferences, the response cache, audio
// chunks, the log. Nothing is created until something needs to write.
class DataDirectory {
public:
    static constexpr std::string_view appFolderName = "quorin";

    // `overridePath` (from --data-dir) wins; then $XDG_DATA_HOME/quorin, then
    // $HOME/.local/share/quorin. A relative XDG_DATA_HOME is ignored, as the
    // XDG rules ask. Throws std::runtime_error when nothing gives a home.
    static std::filesystem::path Resolve(
        const std::optional<std::filesystem::path>& overridePath, const EnvironmentLookup& environment);

    explicit DataDirectory(std::filesystem::path root);

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path PathOf(std::string_view name) const { return m_root / name; }

    // Creates the folder, private to the user, if it is missing. Throws
    // std::runtime_error naming the folder and the reason when it cannot.
    const std::filesystem::path& Ensure() const;

private:
    std::filesystem::path m_root;
};

} // namespace platform
