/*
 * Runs the handler inside Send and turns its reply, its absence or its exception into a response,
 * which is then posted to the main-thread queue.
 */
#include "platform/http/InProcessTransport.h"

#include "engine/MainThreadQueue.h"

#include <exception>

namespace platform {

InProcessTransport::InProcessTransport(engine::MainThreadQueue& mainThread, Handler handler)
    : m_mainThread(mainThread)
    , m_handler(std::move(handler))
{
}

void InProcessTransport::Send(HttpRequest request, Completion onCompleted)
{
    HttpResponse response;
    if (!m_handler) {
        response
            = HttpResponse::Failure(TransportError::ConnectionFailed, "no in-process handler is connected");
    } else {
        // A handler that throws is a server that dropped the connection: the
        // caller must still hear back exactly once.
        try {
            response = m_handler(request);
        } catch (const std::exception& e) {
            response = HttpResponse::Failure(
                TransportError::ConnectionFailed, std::string("handler failed: ") + e.what());
        } catch (...) {
            response = HttpResponse::Failure(TransportError::ConnectionFailed, "handler failed");
        }
    }
    // The handler has already run here, so a request without a completion still takes effect.
    if (!onCompleted)
        return;
    // The closure owns both values and nothing of this transport; it is mutable so that the
    // response can be moved into the completion.
    m_mainThread.Post([onCompleted = std::move(onCompleted), response = std::move(response)]() mutable {
        onCompleted(std::move(response));
    });
}

} // namespace platform
