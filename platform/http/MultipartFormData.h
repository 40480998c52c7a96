#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A multipart/form-data body (RFC 7578) ready to send: the bytes and the
// Content-Type value that names their boundary.
struct MultipartBody {
    std::vector<std::uint8_t> bytes;
    std::string boundary;
    std::string contentType; // "multipart/form-data; boundary=" + boundary
};

struct MultipartFilePart {
    std::string fieldName;
    std::string fileName;
    std::string contentType;
    std::span<const std::uint8_t> content;
};

class MultipartFormData {
public:
    // One file part, closed by "\r\n--" + boundary + "--\r\n". Every call draws a
    // fresh random boundary that does not occur in the content.
    static MultipartBody WithFile(const MultipartFilePart& part);

    static std::string RandomBoundary();
};

} // namespace platform
