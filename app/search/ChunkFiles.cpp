/*
 * Names the temporary chunk files of a search and finds them again by that name. ChunkPath and
 * IsChunkFileName share one prefix and suffix, so RemoveLeftovers deletes just the files whose
 * names fit the pattern that ChunkPath builds.
 */
#include "app/search/ChunkFiles.h"

#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>

namespace quorin {
namespace {

constexpr std::string_view chunkPrefix = "temporalAudio";
constexpr std::string_view chunkSuffix = ".wav";

} // namespace

std::string ChunkFiles::ChunkPath(const std::string& appPath, int index)
{
    return appPath + "/" + std::string(chunkPrefix) + std::to_string(index) + std::string(chunkSuffix);
}

bool ChunkFiles::IsChunkFileName(const std::string& fileName)
{
    const std::string_view name(fileName);
    if (!name.starts_with(chunkPrefix) || !name.ends_with(chunkSuffix))
        return false;
    // Prefix and suffix cannot overlap, so the length here does not go below zero.
    // "temporalAudio12.wav" leaves "12" and passes; "temporalAudio.wav" leaves nothing and fails.
    const std::string_view number
        = name.substr(chunkPrefix.size(), name.size() - chunkPrefix.size() - chunkSuffix.size());
    return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

int ChunkFiles::RemoveLeftovers(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        // A data directory that does not exist yet simply holds no chunks, so it is not worth a
        // warning.
        if (error != std::errc::no_such_file_or_directory)
            engine::LogWarning(
                "left-over audio chunks not looked for in " + folder.string() + ": " + error.message());
        return 0;
    }
    int removed = 0;
    for (const auto& entry : entries) {
        if (!entry.is_regular_file(error) || !IsChunkFileName(entry.path().filename().string()))
            continue;
        // remove returns false without an error when the file has already gone; that is neither
        // counted nor logged.
        if (std::filesystem::remove(entry.path(), error))
            ++removed;
        else if (error)
            engine::LogWarning(
                "left-over audio chunk " + entry.path().string() + " not removed: " + error.message());
    }
    return removed;
}

} // namespace quorin
