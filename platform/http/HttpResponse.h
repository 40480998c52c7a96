#pragma once

#include "platform/http/HttpHeaders.h"
#include "platform/http/TransportError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What came back from one transfer. With a transport error there was no
// complete HTTP reply: `status` is 0 and `body` holds whatever arrived.
struct HttpResponse {
    long status { 0 };
    std::vector<std::uint8_t> body;
    HttpHeaders headers;
    TransportError error { TransportError::None };
    std::string errorText;

    bool transportFailed() const { return error != TransportError::None; }
    bool httpFailed() const { return !transportFailed() && status >= 400; }
    std::string bodyText() const { return std::string(body.begin(), body.end()); }

    static HttpResponse Failure(TransportError error, std::string text)
    {
        HttpResponse response;
        response.error = error;
        response.errorText = std::move(text);
        return response;
    }
};

} // namespace platform
