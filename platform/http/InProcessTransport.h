#pragma once

#include "platform/http/HttpTransport.h"

#include <functional>

namespace engine {
class MainThreadQueue;
}

namespace platform {

// A transport without sockets: the handler answers each request in the
// caller's thread, and the reply is delivered on the next drain of the
// main-thread queue, as a network reply would be. Pictures are decoded in
// the caller's thread too, and delivered the same way; background jobs run
// there at once. Tests and the embedded service use it.
class InProcessTransport final : public HttpTransport {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    InProcessTransport(engine::MainThreadQueue& mainThread, Handler handler);

    void Send(HttpRequest request, Completion onCompleted) override;
    void DecodePicture(std::vector<std::uint8_t> bytes, PictureDecoded onDecoded) override;
    void RunInBackground(std::function<void()> job) override;

private:
    engine::MainThreadQueue& m_mainThread;
    Handler m_handler;
};

} // namespace platform
