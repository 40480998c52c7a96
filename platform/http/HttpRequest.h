#pragma once

#include "platform/http/HttpHeaders.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct HttpRequest {
    std::string method { "GET" };
    std::string url;
    HttpHeaders headers;
    std::vector<std::uint8_t> body;
    // PEM file of the certificate authorities to trust instead of the
    // system's, for a service with its own certificate. Empty: system store.
    // Validation itself is never switched off.
    std::string caFile;
};

} // namespace platform
