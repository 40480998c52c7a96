/*
 * Runs the curl transport against a real HTTP server on the loopback interface. Send hands a
 * request to the transport, whose completion is put on a main-thread queue and runs when the test
 * drains that queue; Fetch wraps this round trip. A shared gate holds server handlers, so tests
 * can keep transfers in flight for as long as they need. Other tests cover picture decoding and
 * background jobs on the worker thread, and what happens to running and later work once the
 * transport shuts down or is destroyed.
 */
#include "platform/http/CurlTransport.h"
#include "platform/http/MultipartFormData.h"

#include "Gate.h"
#include "LoopbackServer.h"
#include "MainThreadPump.h"
#include "TinyPng.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace platform;
using testing_http::DrainUntil;
using testing_http::Gate;
using testing_http::LoopbackServer;

namespace {

// Copies the characters without a terminating zero, so the body length equals the text length.
std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return { text.begin(), text.end() };
}

class CurlTransportTest : public ::testing::Test {
protected:
    ~CurlTransportTest() override
    {
        // Handlers may still be held at the gate. It has to open before the server is destroyed,
        // or they could not return; the transport then goes while the queue it posts to still
        // exists.
        gate.Open();
        transport.reset();
    }

    // Sends one request and plays the frame loop until its completion ran.
    HttpResponse Fetch(HttpRequest request)
    {
        // Filled by the completion, which runs inside DrainUntil on this thread, so no lock is
        // needed.
        std::optional<HttpResponse> reply;
        transport->Send(std::move(request), [&](HttpResponse response) { reply = std::move(response); });
        EXPECT_TRUE(DrainUntil(queue, [&] { return reply.has_value(); }));
        // If no reply came, the expectation above has failed and the caller goes on with a default
        // response instead of reading an empty optional.
        return reply.value_or(HttpResponse {});
    }

    // Only builds the request. Tests for other verbs start from it too and then set method,
    // headers and body.
    HttpRequest Get(const std::string& path)
    {
        HttpRequest request;
        request.url = server.Url(path);
        return request;
    }

    // The order of these members matters. They are destroyed from the bottom up, so the transport
    // goes before its queue, and the server before the gate its handlers use.
    Gate gate;
    LoopbackServer server;
    engine::MainThreadQueue queue;
    std::unique_ptr<CurlTransport> transport = std::make_unique<CurlTransport>(queue);
};

// A port that nobody listens on: bound, never listened, then closed.
int UnusedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which asks the system to pick a free one; getsockname then reads back
    // which one it chose.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is stored in network byte order and has to be converted before it goes into a URL.
    return ntohs(address.sin_port);
}

} // namespace

struct MethodCase {
    std::string method;
    std::string body;
};

// GoogleTest finds this function by its name and argument type, and uses it to print the parameter
// when a case fails.
void PrintTo(const MethodCase& c, std::ostream* out)
{
    *out << c.method << " with body \"" << c.body << "\"";
}

class CurlTransportMethodTest : public CurlTransportTest,
                                public ::testing::WithParamInterface<MethodCase> { };

TEST_P(CurlTransportMethodTest, ServerSeesMethodHeadersAndBodyAndClientReadsTheReply)
{
    std::string seenMethod, seenBody, seenHeader, seenContentType;
    // One handler serves all four verbs and notes what arrived, so each case can compare the
    // server's view with what was sent.
    auto echo = [&](const httplib::Request& req, httplib::Response& res) {
        seenMethod = req.method;
        seenBody = req.body;
        seenHeader = req.get_header_value("recognition_session");
        seenContentType = req.get_header_value("Content-Type");
        // A status other than the usual 200 shows that the server's own value is passed on.
        res.status = 201;
        res.set_header("X-Reply", "yes");
        // The explicit length 6 keeps the zero byte and what follows it; without it the string
        // would end after "re". The reply must come back with all six bytes.
        res.set_content(std::string("re\0ply", 6), "application/octet-stream");
    };
    server.server().Get("/echo", echo).Post("/echo", echo).Put("/echo", echo).Delete("/echo", echo);
    server.Start();

    HttpRequest request = Get("/echo");
    request.method = GetParam().method;
    request.headers.Set("recognition_session", "abc-123");
    request.headers.Set("Content-Type", "application/json");
    request.body = Bytes(GetParam().body);
    HttpResponse response = Fetch(std::move(request));

    EXPECT_EQ(response.error, TransportError::None) << response.errorText;
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.bodyText(), std::string("re\0ply", 6));
    // Sent as "X-Reply" and looked up in lower case: header names are matched without regard to
    // case.
    EXPECT_EQ(response.headers.Get("x-reply"), "yes");
    EXPECT_EQ(seenMethod, GetParam().method);
    EXPECT_EQ(seenBody, GetParam().body);
    EXPECT_EQ(seenHeader, "abc-123");
    EXPECT_EQ(seenContentType, "application/json");
}

// POST and PUT appear with and without a body, since an empty body must still be sent with the
// right method and must not leave the transfer waiting for data.
INSTANTIATE_TEST_SUITE_P(Methods, CurlTransportMethodTest,
    ::testing::Values(MethodCase { "GET", "" }, MethodCase { "POST", "{\"device_id\":\"d1\"}" },
        MethodCase { "POST", "" }, MethodCase { "PUT", "{\"name\":\"x\"}" }, MethodCase { "PUT", "" },
        MethodCase { "DELETE", "" }),
    [](const ::testing::TestParamInfo<MethodCase>& info) {
        // Builds names such as "POSTWithBody". They have to be unique within the suite, which the
        // method and the presence of a body ensure here.
        return info.param.method + (info.param.body.empty() ? "WithoutBody" : "WithBody");
    });

// The picture is inflated while the main thread does nothing at all: only
// handing it over waits for a drain.
TEST_F(CurlTransportTest, PicturesDecodeOnTheWorkerAndArriveOnTheDrainingThread)
{
    // Keeps each picture together with the thread its callback ran on.
    struct Decoded {
        DecodedImage image;
        std::thread::id on;
    };
    std::vector<Decoded> decoded;
    auto keep = [&](DecodedImage image) {
        decoded.push_back({ std::move(image), std::this_thread::get_id() });
    };
    transport->DecodePicture(testing_http::kTinyPng, keep);
    transport->DecodePicture(Bytes("not a picture"), keep);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Pending looks at the queue without running anything, so reaching two shows that decoding
    // needed no help from this thread. The deadline just keeps a broken worker from hanging the
    // test.
    while (queue.Pending() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(queue.Pending(), 2u) << "both decoded without a drain";
    // Both results are waiting, but no callback has run before the drain.
    EXPECT_TRUE(decoded.empty());
    queue.Drain();

    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_TRUE(decoded[0].image.decoded);
    EXPECT_EQ(decoded[0].image.texture.width, 2);
    EXPECT_EQ(decoded[0].image.texture.rgba, testing_http::kTinyPngRgba);
    EXPECT_FALSE(decoded[1].image.decoded) << "in the order given";
    // The worker does the quiet half of decoding, so a bad picture arrives with its error and an
    // empty texture.
    EXPECT_TRUE(decoded[1].image.texture.empty()) << "the fallback is the main thread's to give";
    EXPECT_FALSE(decoded[1].image.error.empty());
    for (const Decoded& d : decoded)
        EXPECT_EQ(d.on, std::this_thread::get_id());
}

// Jobs run one after another on the worker, in order; none is lost when the
// transport stops: the waiting ones run first, later ones at once.
TEST_F(CurlTransportTest, BackgroundJobsRunInOrderOffTheCallerAndSurviveShutdown)
{
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    // Makes a job that records its number and thread. n is captured by value because the parameter
    // is gone by the time the job runs; the mutex is needed because job 4 runs on a different
    // thread from the others.
    auto job = [&](int n) {
        return [&, n] {
            std::lock_guard lock(mutex);
            ran.push_back(n);
            threads.push_back(std::this_thread::get_id());
        };
    };
    // The first job holds the worker, so the next ones are still waiting
    // when the transport stops.
    std::atomic<bool> release { false };
    transport->RunInBackground([&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    for (int n = 1; n <= 3; ++n)
        transport->RunInBackground(job(n));
    // Shutdown waits for the jobs already queued, and the first of those waits for release. It is
    // called from a second thread so that this one is free to set the flag; calling it here first
    // would wait forever.
    std::thread stopper([&] { transport->Shutdown(); });
    release = true;
    stopper.join();
    // The worker has stopped by now, so this job must run inside the call itself.
    transport->RunInBackground(job(4));

    std::lock_guard lock(mutex);
    EXPECT_EQ(ran, (std::vector<int> { 1, 2, 3, 4 }));
    ASSERT_EQ(threads.size(), 4u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    // The holding job records nothing, so indexes 0 to 2 are jobs 1 to 3 from the worker and index
    // 3 is job 4.
    EXPECT_EQ(threads[1], threads[0]);
    EXPECT_EQ(threads[3], std::this_thread::get_id()) << "after shutdown, in the caller's thread";
}

TEST_F(CurlTransportTest, CompletionRunsOnTheThreadThatDrainsTheQueue)
{
    server.server().Get(
        "/", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.Start();

    std::optional<std::thread::id> completedOn;
    // The thread is noted inside the completion; the transfer itself may be handled elsewhere.
    transport->Send(Get("/"), [&](HttpResponse) { completedOn = std::this_thread::get_id(); });
    ASSERT_TRUE(DrainUntil(queue, [&] { return completedOn.has_value(); }));
    EXPECT_EQ(*completedOn, std::this_thread::get_id());
}

TEST_F(CurlTransportTest, ServerErrorKeepsItsStatusAndBodyAndIsNoTransportError)
{
    server.server().Get("/fail", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("Session expired", "text/plain");
    });
    server.Start();

    HttpResponse response = Fetch(Get("/fail"));

    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.bodyText(), "Session expired");
    // The two failure kinds are separate: the exchange worked, so there is no transport error, but
    // status 500 counts as an HTTP failure.
    EXPECT_FALSE(response.transportFailed());
    EXPECT_TRUE(response.httpFailed());
}

TEST_F(CurlTransportTest, RefusedConnectionIsATransportErrorWithoutStatus)
{
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/";

    HttpResponse response = Fetch(std::move(request));

    EXPECT_EQ(response.error, TransportError::ConnectionFailed);
    // Status 0 means that no HTTP reply was received.
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.errorText.empty());
}

TEST_F(CurlTransportTest, OnlyHttpAndHttpsUrlsAreFetched)
{
    HttpRequest request;
    // curl itself can read file addresses, so the transport has to refuse the scheme for the body
    // to stay empty.
    request.url = "file:///etc/hostname";

    HttpResponse response = Fetch(std::move(request));

    EXPECT_EQ(response.error, TransportError::InvalidRequest);
    EXPECT_TRUE(response.body.empty());
}

TEST_F(CurlTransportTest, HeaderWithLineBreakIsRefusedWithoutATransfer)
{
    // Atomic because the handler runs on a server thread while the test reads the count here.
    std::atomic<int> hits { 0 };
    server.server().Get("/", [&](const httplib::Request&, httplib::Response&) { ++hits; });
    server.Start();

    HttpRequest request = Get("/");
    // Sent as it is, the line break would end this header and make the rest a second one. The
    // request must be refused whole.
    request.headers.Set("recognition_session", "abc\r\nX-Injected: 1");
    HttpResponse response = Fetch(std::move(request));

    EXPECT_EQ(response.error, TransportError::InvalidRequest);
    // A transfer that did go out would have reached the server before its
    // reply was delivered, so this count is settled.
    EXPECT_EQ(hits.load(), 0);
}

TEST_F(CurlTransportTest, ManyTransfersAreInFlightAtOnce)
{
    constexpr int kTransfers = 4;
    server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // Holds the reply until the gate opens, so a finished transfer can't make room for the
        // next one.
        gate.Arrive();
        res.set_content("done", "text/plain");
    });
    server.Start();

    int completed = 0;
    // Adds 1 for status 200 and 0 otherwise. A plain int is enough, since completions run on the
    // draining thread.
    for (int i = 0; i < kTransfers; ++i)
        transport->Send(Get("/slow"), [&](HttpResponse response) { completed += response.status == 200; });

    // Every transfer must reach the server while none has been answered.
    EXPECT_TRUE(gate.WaitForArrivals(kTransfers));
    // Opened after the wait for all four arrivals. If transfers ran one at a time, the first would
    // still be held and the count would stay at one.
    gate.Open();
    ASSERT_TRUE(DrainUntil(queue, [&] { return completed == kTransfers; }));
}

TEST_F(CurlTransportTest, TotalTimeOutEndsAStalledTransfer)
{
    // The handler stays at the gate, so the client gets no reply and its time limit has to end the
    // transfer. The fixture's destructor lets the handler go.
    server.server().Get("/stall", [&](const httplib::Request&, httplib::Response&) { gate.Arrive(); });
    server.Start();
    CurlTransportConfig config;
    config.totalTimeout = std::chrono::milliseconds(200);
    // Replaces the fixture's transport with one that gives up after 200 milliseconds; the old one
    // has no transfers to finish.
    transport = std::make_unique<CurlTransport>(queue, config);

    HttpResponse response = Fetch(Get("/stall"));

    EXPECT_EQ(response.error, TransportError::TimedOut);
    EXPECT_EQ(response.status, 0);
}

TEST_F(CurlTransportTest, ShutdownCancelsRunningTransfersAndLaterSends)
{
    server.server().Get("/stall", [&](const httplib::Request&, httplib::Response&) { gate.Arrive(); });
    server.Start();

    std::optional<HttpResponse> running, later;
    transport->Send(Get("/stall"), [&](HttpResponse response) { running = std::move(response); });
    // Makes sure the request has reached the server, so that Shutdown meets a running transfer and
    // not one still waiting to start.
    ASSERT_TRUE(gate.WaitForArrivals(1));
    transport->Shutdown();
    transport->Send(Get("/stall"), [&](HttpResponse response) { later = std::move(response); });
    // Completions are still delivered through the queue after shutdown, for the cancelled transfer
    // and for the one sent too late.
    ASSERT_TRUE(DrainUntil(queue, [&] { return running && later; }));

    EXPECT_EQ(running->error, TransportError::Cancelled);
    EXPECT_NE(running->errorText.find("cancelled"), std::string::npos);
    EXPECT_EQ(later->error, TransportError::Cancelled);
    // Still one arrival: the later send was cancelled without contacting the server.
    EXPECT_EQ(gate.arrived(), 1);
}

TEST_F(CurlTransportTest, DestroyingTheTransportCompletesEveryTransferOnce)
{
    server.server().Get("/stall", [&](const httplib::Request&, httplib::Response&) { gate.Arrive(); });
    server.Start();

    int completions = 0;
    for (int i = 0; i < 3; ++i)
        transport->Send(Get("/stall"), [&](HttpResponse response) {
            EXPECT_EQ(response.error, TransportError::Cancelled);
            ++completions;
        });
    // Destroying the transport cancels what is left and queues the completions. The queue outlives
    // it, so a single drain afterwards runs them all.
    transport.reset();
    queue.Drain();

    // Three sends give three completions: a lost one would make this lower, one delivered twice
    // higher.
    EXPECT_EQ(completions, 3);
}

TEST_F(CurlTransportTest, MultipartUploadIsParsedByTheServer)
{
    std::string field, fileName, contentType, content, accept;
    server.server().Post("/upload", [&](const httplib::Request& req, httplib::Response& res) {
        // If the part can't be found, the strings stay empty and the comparisons below fail,
        // rather than the handler failing on a server thread.
        if (req.has_file("audio_chunk")) {
            auto file = req.get_file_value("audio_chunk");
            field = file.name;
            fileName = file.filename;
            contentType = file.content_type;
            content = file.content;
        }
        accept = req.get_header_value("Accept");
        res.set_content("{}", "application/json");
    });
    server.Start();

    // The length of 22 is given because the data contains zero bytes. It also holds a line break
    // followed by two dashes, which is how a multipart boundary line starts, so the body must not
    // be split there.
    const std::string wav("RIFF\0\0\0\0WAVEfmt \r\n--\x01\xff", 22);
    // The span only points at the characters of wav, which therefore has to stay alive while the
    // body is built.
    MultipartBody body = MultipartFormData::WithFile({ "audio_chunk", "temporalAudio3.wav", "audio/mpeg",
        std::span(reinterpret_cast<const std::uint8_t*>(wav.data()), wav.size()) });
    HttpRequest request = Get("/upload");
    request.method = "POST";
    // This value names the boundary used in the body; without it the server could not find the
    // parts.
    request.headers.Set("Content-Type", body.contentType);
    request.headers.Set("Accept", "application/json");
    request.body = body.bytes;
    HttpResponse response = Fetch(std::move(request));

    EXPECT_EQ(response.status, 200) << response.errorText;
    EXPECT_EQ(field, "audio_chunk");
    EXPECT_EQ(fileName, "temporalAudio3.wav");
    EXPECT_EQ(contentType, "audio/mpeg");
    // Compares all 22 bytes, so zeros, the line break and the byte 0xff must have survived the
    // upload.
    EXPECT_EQ(content, wav);
    EXPECT_EQ(accept, "application/json");
}
