#pragma once

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

#include <functional>

namespace platform {

// Sends HTTP requests. Every request completes exactly once, and the
// completion always runs on the main thread (through the main-thread queue
// the transport was given), whatever thread did the work.
class HttpTransport {
public:
    using Completion = std::function<void(HttpResponse)>;

    virtual ~HttpTransport() = default;

    virtual void Send(HttpRequest request, Completion onCompleted) = 0;
};

} // namespace platform
