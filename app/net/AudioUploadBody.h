#pragma once

#include "app/net/UploadBody.h"

#include <optional>
#include <string>

namespace quorin {

// The multipart/form-data body of one audio chunk: one file part, field
// "audio_chunk", content type "audio/mpeg", a fresh random boundary. The
// part's file name is what follows the path's last backslash, or the whole
// path when it has none. No body when the file is missing, empty or
// unreadable; the reason goes to the developer log.
std::optional<UploadBody> AudioUploadBody(const std::string& filePath);

// The part file name the body above gives `filePath`.
std::string AudioPartFileName(const std::string& filePath);

} // namespace quorin
