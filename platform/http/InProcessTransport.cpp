/*
 * Runs requests, picture decoding and jobs to their end in the calling thread and defers only the
 * delivery. Send and DecodePicture post the callback together with its finished result to the
 * main-thread queue, while RunInBackground calls its job directly and posts nothing. A missing or
 * throwing handler becomes a ConnectionFailed response that takes the same path as a real reply.
 */
#include "platform/http/InProcessTransport.h"

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

#include <exception>

namespace platform {
namespace {

// The query stays out of the log: it may carry what a user typed.
HttpResponse HandlerFailed(const HttpRequest& request, const std::string& reason)
{
    // Without a '?' find gives npos and substr keeps the whole URL; "/a?q=x" is cut to "/a".
    const std::string target = request.url.substr(0, request.url.find('?'));
    engine::LogError("in-process service failed on " + request.method + " " + target + ": " + reason);
    return HttpResponse::Failure(TransportError::ConnectionFailed, "handler failed: " + reason);
}

} // namespace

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
            response = HandlerFailed(request, e.what());
        } catch (...) {
            response = HandlerFailed(request, "not a standard exception");
        }
    }
    if (!onCompleted)
        return;
    // Failures are posted too, so the caller is not re-entered from within Send. The lambda is
    // mutable because a const capture could not be moved from.
    m_mainThread.Post([onCompleted = std::move(onCompleted), response = std::move(response)]() mutable {
        onCompleted(std::move(response));
    });
}

void InProcessTransport::DecodePicture(std::vector<std::uint8_t> bytes, PictureDecoded onDecoded)
{
    DecodedImage image = ImageDecoder::DecodeQuietly(bytes);
    if (!onDecoded)
        return;
    m_mainThread.Post([onDecoded = std::move(onDecoded), image = std::move(image)]() mutable {
        onDecoded(std::move(image));
    });
}

void InProcessTransport::RunInBackground(std::function<void()> job)
{
    if (job)
        job();
}

} // namespace platform
