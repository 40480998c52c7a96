/*
 * Checks that an in-process HTTP transport behaves like a networked one: Send passes the request
 * to a handler function, and the callback runs only when the main-thread queue is drained. A
 * handler that throws or is missing must still end in a completed reply with a transport error,
 * and picture decoding follows the same queued path. Each test owns its queue and drains it by
 * hand, so the moment of delivery can be checked exactly.
 */
#include "platform/http/InProcessTransport.h"

#include "TinyPng.h"

#include "support/ScopedLogRecorder.h"

#include "engine/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace platform;

TEST(InProcessTransport, HandlerSeesTheRequestAndTheReplyArrivesOnTheNextDrain)
{
    engine::MainThreadQueue queue;
    HttpRequest seen;
    InProcessTransport transport(queue, [&](const HttpRequest& request) {
        seen = request;
        HttpResponse response;
        response.status = 404;
        response.body = { 'n', 'o' };
        return response;
    });

    HttpRequest request;
    request.method = "PUT";
    request.url = "http://service/wapi/products/p1/favorite_status?favorite=1";
    request.headers.Set("recognition_session", "s1");
    request.body = { '{', '}' };
    std::optional<HttpResponse> reply;
    transport.Send(request, [&](HttpResponse response) { reply = std::move(response); });

    // Nothing may reach the callback inside Send itself; the drain below then runs exactly one
    // queued task, the reply.
    EXPECT_FALSE(reply.has_value());
    EXPECT_EQ(queue.Drain(), 1u);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 404);
    EXPECT_EQ(reply->bodyText(), "no");
    EXPECT_EQ(seen.method, "PUT");
    EXPECT_EQ(seen.url, request.url);
    // Set as recognition_session and read back in capitals: header names match without regard to
    // case.
    EXPECT_EQ(seen.headers.Get("RECOGNITION_SESSION"), "s1");
    EXPECT_EQ(seen.body, request.body);
}

TEST(InProcessTransport, AThrowingOrMissingHandlerStillCompletesWithATransportError)
{
    testing_support::ScopedLogRecorder log;
    engine::MainThreadQueue queue;
    InProcessTransport throwing(
        queue, [](const HttpRequest&) -> HttpResponse { throw std::runtime_error("db locked"); });
    // An int is no std::exception, so a catch for standard exceptions alone would let it through.
    InProcessTransport throwingAnything(queue, [](const HttpRequest&) -> HttpResponse { throw 7; });
    InProcessTransport missing(queue, nullptr);

    std::vector<HttpResponse> replies;
    HttpRequest search;
    search.method = "POST";
    search.url = "http://service/wapi/medias/search?text=secret";
    throwing.Send(search, [&](HttpResponse response) { replies.push_back(std::move(response)); });
    throwingAnything.Send({}, [&](HttpResponse response) { replies.push_back(std::move(response)); });
    missing.Send({}, [&](HttpResponse response) { replies.push_back(std::move(response)); });
    queue.Drain();

    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].error, TransportError::ConnectionFailed);
    EXPECT_NE(replies[0].errorText.find("db locked"), std::string::npos);
    // Status stays 0, as no HTTP answer was produced; the failure is in error and errorText.
    EXPECT_EQ(replies[0].status, 0);
    EXPECT_EQ(replies[1].error, TransportError::ConnectionFailed);
    EXPECT_EQ(replies[2].error, TransportError::ConnectionFailed);
    // What the handler threw is never lost without a line, and the query stays out of it.
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Error,
        "in-process service failed on POST http://service/wapi/medias/search: db locked"));
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Error, "not a standard exception"));
    // The request URL ended in ?text=secret; the logged line stops at the path.
    EXPECT_FALSE(log.recorder().Contains(engine::LogLevel::Error, "secret"));
}

// As a reply would: decoded now, handed over on the next drain.
TEST(InProcessTransport, APictureIsDecodedAtOnceAndHandedOverOnTheNextDrain)
{
    engine::MainThreadQueue queue;
    // Decoding a picture needs no handler, so nullptr does here.
    InProcessTransport transport(queue, nullptr);
    std::optional<DecodedImage> image;
    transport.DecodePicture(
        testing_http::kTinyPng, [&](DecodedImage decoded) { image = std::move(decoded); });
    EXPECT_FALSE(image.has_value());
    EXPECT_EQ(queue.Drain(), 1u);
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(image->decoded);
    EXPECT_EQ(image->texture.rgba, testing_http::kTinyPngRgba);
}
