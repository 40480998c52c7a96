/*
 * Reads a whole audio chunk into memory and wraps it as a multipart body for upload.
 */
#include "app/net/AudioUploadBody.h"

#include "platform/http/MultipartFormData.h"

#include "engine/Log.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace quorin {

std::string AudioPartFileName(const std::string& filePath)
{
    // Only backslashes count: a\b.mp3 gives b.mp3, while a/b.mp3 stays whole.
    const auto lastBackslash = filePath.find_last_of('\\');
    return lastBackslash == std::string::npos ? filePath : filePath.substr(lastBackslash + 1);
}

std::optional<UploadBody> AudioUploadBody(const std::string& filePath)
{
    std::error_code error;
    // A missing file returns without a log line. Passing the error code keeps is_regular_file from
    // throwing on a path it cannot examine.
    if (filePath.empty() || !std::filesystem::is_regular_file(filePath, error))
        return std::nullopt;
    std::ifstream file(filePath, std::ios::binary);
    if (!file) {
        engine::LogError("could not open the audio chunk " + filePath);
        return std::nullopt;
    }
    const std::vector<std::uint8_t> content(
        (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        engine::LogError("could not read the audio chunk " + filePath);
        return std::nullopt;
    }
    // A zero-byte file opens normally, so it needs its own test.
    if (content.empty())
        return std::nullopt;
    platform::MultipartBody body = platform::MultipartFormData::WithFile(
        { "audio_chunk", AudioPartFileName(filePath), "audio/mpeg", content });
    return UploadBody { std::move(body.bytes), std::move(body.contentType) };
}

} // namespace quorin
