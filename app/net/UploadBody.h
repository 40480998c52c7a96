#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorin {

// Bytes to send as a request's body, with the content type that describes
// them when they are not the request's own (a multipart form names its
// boundary there). An empty content type keeps the request's header.
struct UploadBody {
    std::vector<std::uint8_t> bytes;
    std::string contentType;
};

} // namespace quorin
