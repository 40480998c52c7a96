#pragma once

#include "platform/ImageDecoder.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// Sends HTTP requests. Every request completes exactly once, and the
// completion always runs on the main thread (through the main-thread queue
// the transport was given), whatever thread did the work.
//
// The transport's thread is also the app's only worker: pictures are
// decoded there, and the response cache writes its files there, because
// either on the main thread costs frames while a list scrolls.
class HttpTransport {
public:
    using Completion = std::function<void(HttpResponse)>;
    // The picture as ImageDecoder::DecodeQuietly left it: a failure still
    // needs ImageDecoder::Report, on the main thread.
    using PictureDecoded = std::function<void(DecodedImage)>;

    virtual ~HttpTransport() = default;

    virtual void Send(HttpRequest request, Completion onCompleted) = 0;

    // PNG or JPEG bytes decoded off the main thread; `onDecoded` runs on the
    // main thread, exactly once, as a completion does.
    virtual void DecodePicture(std::vector<std::uint8_t> bytes, PictureDecoded onDecoded) = 0;

    // Work that must not hold a frame and reports nothing back (writing a
    // file). Jobs and pictures run one at a time, in the order given; none
    // is dropped: those still waiting when the transport stops run before
    // it ends, and later ones run at once in the caller's thread. A job
    // touches nothing the main thread uses.
    virtual void RunInBackground(std::function<void()> job) = 0;
};

} // namespace platform
