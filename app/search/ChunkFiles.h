#pragma once

#include <filesystem>
#include <string>

namespace quorin {

// The audio chunks of a search live in the data directory only while they
// are uploaded: "{dataDirectory}/temporalAudio{index}.wav".
class ChunkFiles {
public:
    ChunkFiles() = delete;

    static std::string ChunkPath(const std::string& appPath, int index);
    static bool IsChunkFileName(const std::string& fileName);
    // Deletes the chunk files a run that ended mid-upload left behind;
    // returns how many went. Other files are left alone, and a folder that
    // cannot be read is logged, not thrown.
    static int RemoveLeftovers(const std::filesystem::path& folder);
};

} // namespace quorin
