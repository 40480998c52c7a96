/*
 * Works out where the app's folder belongs and creates it when first needed. Resolve only computes
 * a path, while Ensure is the step that touches the disk, so call it before writing anything
 * inside.
 */
#include "platform/DataDirectory.h"

#include <stdexcept>
#include <system_error>

namespace platform {

std::filesystem::path DataDirectory::Resolve(
    const std::optional<std::filesystem::path>& overridePath, const EnvironmentLookup& environment)
{
    // An override is the whole folder: appFolderName is not added, and a relative path is taken
    // from the current working directory.
    if (overridePath && !overridePath->empty())
        return std::filesystem::absolute(*overridePath).lexically_normal();
    if (auto xdgDataHome = environment("XDG_DATA_HOME")) {
        std::filesystem::path base(*xdgDataHome);
        if (base.is_absolute())
            return (base / appFolderName).lexically_normal();
    }
    if (auto home = environment("HOME"))
        return (std::filesystem::path(*home) / ".local" / "share" / appFolderName).lexically_normal();
    throw std::runtime_error("cannot place the data directory: neither XDG_DATA_HOME nor HOME is set "
                             "(use --data-dir DIR)");
}

DataDirectory::DataDirectory(std::filesystem::path root)
    : m_root(std::move(root))
{
}

const std::filesystem::path& DataDirectory::Ensure() const
{
    std::error_code error;
    if (std::filesystem::is_directory(m_root, error))
        return m_root;
    std::filesystem::create_directories(m_root, error);
    // A folder that already existed returned earlier, so its permissions stay as they were; only
    // one created here is narrowed to its owner.
    if (!error)
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, error);
    if (error || !std::filesystem::is_directory(m_root))
        throw std::runtime_error("cannot create the data directory " + m_root.string() + ": "
            + (error ? error.message() : "a file of that name is in the way"));
    return m_root;
}

} // namespace platform
