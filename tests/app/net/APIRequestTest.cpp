/*
 * Sends requests through the app's pipeline to a local server whose replies each fixture fixes,
 * then checks both ends: what the server saw and what the caller got. Successful replies may be
 * cached by URL and locale, failures go to the error event, and refused sessions make the pipeline
 * fetch a new one and send a copy of the request. Fixtures derived from the base differ mainly in
 * their responder. Replies come back through the engine's main thread queue, so a test has to step
 * the engine, directly or by awaiting, before it can see them.
 */
#include "PipelineHarness.h"
#include "RecordingServer.h"

#include "app/net/RequestFailed.h"

#include "service/api/SelfSignedCertificate.h"

#include "platform/http/CurlTransport.h"

#include "engine/Delay.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace quorin;
using namespace pipelinetest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// One call of the requester's error event, kept so that tests can count calls as well as read
// them.
struct ShownError {
    double code;
    std::string message;
};

// The pipeline against a real HTTP server on loopback, through the app's
// libcurl transport.
class APIRequestTest : public PipelineFixture {
protected:
    explicit APIRequestTest(
        RecordingServer::Responder responder = [](const SeenRequest&) { return Reply {}; })
        : server(std::move(responder))
    {
        baseUrl = server.BaseUrl();
        UseTransport(*transport);
        // Every error meant for the user lands in this list, so an empty list means that the
        // pipeline kept the failure to itself.
        APIRequester::Instance().onError.Add([this](double code, const std::string& message) {
            shown.push_back({ code, message });
        });
    }

    ~APIRequestTest() override
    {
        // The transport's kept-alive connections would hold server threads
        // until their time-out.
        transport.reset();
        server.Stop();
    }

    // Builds a GET that carries the current session but is not yet sent, so a test can still
    // change its flags or query. The path is relative: "brands" is sent to the base URL followed
    // by "/brands".
    std::shared_ptr<APIRequest> Get(const std::string& path)
    {
        auto request = std::make_shared<APIRequest>(path, "GET", true);
        Await(request->SetHeader("recognition_session", context.sessionId));
        return request;
    }

    // Mirrors the key under which the pipeline stores a reply, the full URL, an underscore and the
    // locale. It must follow any change to that format, or the cache checks would look at the
    // wrong entry.
    std::string Key(const std::string& path) const { return baseUrl + "/" + path + "_" + context.locale; }

    RecordingServer server;
    std::unique_ptr<platform::CurlTransport> transport { std::make_unique<platform::CurlTransport>(
        engine.mainThreadQueue()) };
    std::vector<ShownError> shown;
};

TEST_F(APIRequestTest, QueryPairsAreAppendedInOrderAndAnEmptyValueKeepsItsEqualsSign)
{
    auto request = Get("media/findByMostViewed");
    request->SetQuery("page", "2");
    request->SetQuery("page_size", "10");
    request->SetQuery("time", "");
    Send(request);

    ASSERT_EQ(server.seen().size(), 1u);
    // The server sees the path without its host, so the target starts with the base URL's own
    // /wapi.
    EXPECT_EQ(server.seen()[0].target, "/wapi/media/findByMostViewed?page=2&page_size=10&time=");
    EXPECT_EQ(request->url(), baseUrl + "/media/findByMostViewed?page=2&page_size=10&time=");
    EXPECT_EQ(server.seen()[0].sessionHeader, "s1");
    EXPECT_EQ(server.seen()[0].contentType, "application/json");
}

TEST_F(APIRequestTest, AnEmptyQueryListLeavesTheUrlEndingInAQuestionMark)
{
    auto request = Get("brands");
    request->canCache = false;
    request->SetQuery("page", "0");
    // The list is emptied but still present, which is what separates this case from a request that
    // never had a query. The cast is needed because the builder is only handed out as const.
    const_cast<WebRequestBuilder&>(request->requestBuilder()).query->clear();
    Send(request);
    EXPECT_EQ(request->url(), baseUrl + "/brands?");
}

TEST_F(APIRequestTest, ACachedReplyIsServedWithoutATransferUntilTheLocaleChanges)
{
    auto first = Get("products/p1");
    EXPECT_EQ(Await(first->SendAsync(false)), "{}");
    EXPECT_EQ(CachedText(Key("products/p1")), "{}");

    auto second = Get("products/p1");
    int loadedFromCache = 0;
    second->onLoadedFromCache.Add([&] { ++loadedFromCache; });
    EXPECT_EQ(Await(second->SendAsync(false)), "{}");
    EXPECT_EQ(loadedFromCache, 1);
    // Still one transfer, so the second reply came from the entry that the first one stored.
    EXPECT_EQ(server.seen().size(), 1u);

    // The key now ends in _en_US, so the entry stored under the earlier locale no longer matches
    // and the third request goes out.
    context.locale = "en_US";
    auto third = Get("products/p1");
    third->onLoadedFromCache.Add([&] { ++loadedFromCache; });
    Await(third->SendAsync(false));
    EXPECT_EQ(loadedFromCache, 1);
    EXPECT_EQ(server.seen().size(), 2u);
}

TEST_F(APIRequestTest, AnUncachedRequestNeitherReadsNorWritesTheCache)
{
    // The planted text serves both checks: a reply of "{}" shows that the entry was not read, and
    // "stale" surviving shows that it was not overwritten.
    Cache::Instance().Save(Key("random_phrases"), std::string_view("stale"));
    auto request = Get("random_phrases");
    request->canCache = false;
    EXPECT_EQ(Await(request->SendAsync(false)), "{}");
    EXPECT_EQ(server.seen().size(), 1u);
    EXPECT_EQ(CachedText(Key("random_phrases")), "stale");
}

class FailingServerTest : public APIRequestTest {
protected:
    FailingServerTest()
        : APIRequestTest([](const SeenRequest&) {
            return Reply { 500, "database is on fire" };
        })
    {
    }
};

TEST_F(FailingServerTest, AnHttpErrorReachesTheErrorEventWithItsCodeAndBodyAndErasesTheEntry)
{
    const std::string key = Key("products/p1");
    Cache::Instance().Save(key, std::string_view("old"));
    // Without this check, the entry's absence at the end could just mean that it was never
    // written.
    ASSERT_TRUE(std::filesystem::exists(Cache::Instance().EntryPath(key)));
    auto request = Get("products/p1");
    // Caching stays allowed on the request itself, so the failure is handled as for any cacheable
    // request; only the cache as a whole is switched off during the send.
    request->canCache = true;
    Cache::Instance().SetEnabled(false); // the stored entry must not answer this send
    Send(request);
    Cache::Instance().SetEnabled(true);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].code, 500);
    EXPECT_EQ(shown[0].message, "database is on fire");
    EXPECT_FALSE(request->IsSuccess());
    EXPECT_FALSE(std::filesystem::exists(Cache::Instance().EntryPath(key)));
    // Reading the text of a failed request throws instead of returning the error body, so callers
    // have to check for success first.
    EXPECT_THROW(request->GetString(), RequestFailed);
    EXPECT_TRUE(log.recorder().Contains(
        engine::LogLevel::Error, "<b><color=red>Error: 500</color></b>\ndatabase is on fire"));
}

TEST_F(FailingServerTest, WithErrorActionsOffNothingIsShown)
{
    auto request = Get("user_profiles/u1");
    // This silences only the error event; the request still counts as failed.
    request->allowErrorAction = false;
    Send(request);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(request->IsSuccess());
}

TEST_F(FailingServerTest, AFailedPictureNeverCallsBack)
{
    auto request = std::make_shared<APIRequest>(baseUrl + "/pictures/p.jpg", "GET", false);
    Await(request->SendAsync(false));
    bool called = false;
    request->GetTexture([&](engine::Texture) { called = true; });
    // A callback could come a few frames late, so several frames pass before its absence is taken
    // as final.
    for (int i = 0; i < 5; ++i)
        engine.Step(kFrame);
    EXPECT_FALSE(called);
}

TEST_F(APIRequestTest, APictureThatDoesNotDecodeStillCallsBackWithThePlaceholder)
{
    // The server answers with success but with a body that is no picture, so the transfer works
    // and only the decoding fails.
    auto request = std::make_shared<APIRequest>(baseUrl + "/pictures/p.jpg", "GET", false);
    Await(request->SendAsync(false));
    std::optional<engine::Texture> image;
    request->GetTexture([&](engine::Texture texture) { image = std::move(texture); });
    EXPECT_FALSE(image) << "the picture arrives after the frame's updates";
    // Decoded on the transport's worker, it comes with a later drain.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The worker runs in real time, not in engine frames, so the loop is bounded by the clock and
    // sleeps briefly to let the worker proceed. The limit only matters when the callback never
    // comes.
    while (!image && std::chrono::steady_clock::now() < deadline) {
        engine.Step(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(image);
    // The placeholder is recognised by its size of 100 by 100.
    EXPECT_EQ(image->width, 100);
    EXPECT_EQ(image->height, 100);
}

// Uses the plain fixture because no server may answer here, and so needs its own transport and
// error list.
TEST_F(PipelineFixture, AConnectionThatIsRefusedReportsCodeZero)
{
    platform::CurlTransport transport(engine.mainThreadQueue());
    baseUrl = "http://127.0.0.1:1/wapi"; // nothing listens on port 1
    UseTransport(transport);
    std::vector<ShownError> shown;
    APIRequester::Instance().onError.Add([&](double code, const std::string& message) {
        shown.push_back({ code, message });
    });
    auto request = std::make_shared<APIRequest>("brands", "GET", true);
    Send(request);
    ASSERT_EQ(shown.size(), 1u);
    // No HTTP reply means no status, so the code is 0 and the message has to carry the reason.
    EXPECT_EQ(shown[0].code, 0);
    EXPECT_FALSE(shown[0].message.empty()) << "the user is told why";
}

TEST_F(APIRequestTest, AnEmptyUrlMakesNoTransferAndReportsNothing)
{
    auto request = std::make_shared<APIRequest>("", "GET", false);
    // The empty optional tells this case apart from an empty reply.
    EXPECT_EQ(Await(request->SendAsync(false)), std::nullopt);
    EXPECT_TRUE(server.seen().empty());
    EXPECT_TRUE(shown.empty());
}

// Replies "Session expired" to every request that carries session s1.
class ExpiringSessionTest : public APIRequestTest {
protected:
    ExpiringSessionTest()
        : APIRequestTest([](const SeenRequest& request) {
            if (request.sessionHeader == "s1")
                return Reply { 401, "Session expired at 10:00" };
            // The reply names the session it was asked with, so a test can tell which send the
            // text came from.
            return Reply { 200, "{\"guid\":\"fresh for " + request.sessionHeader + "\"}" };
        })
    {
    }
};

// The first send with s1 gets the 401, the session is removed and fetched anew, and a copy goes
// out with s2. The caller holds only the original request, so the copy's reply has to end up
// there.
TEST_F(ExpiringSessionTest, TheRequestWaitsForItsCopyAndAnswersWithTheCopysReply)
{
    const std::string key = Key("products/p1");
    // Whatever the cache holds by the time the copy is sent must not answer it.
    context.beforeResend = [&](APIRequest&) { Cache::Instance().Save(key, std::string_view("stale")); };
    auto request = std::make_shared<APIRequest>("products/p1", "POST", true);
    Await(request->SetHeader("recognition_session", context.sessionId));
    request->SetBody("{\"a\":1}");
    Send(request);

    EXPECT_TRUE(shown.empty()) << "an expired session is not an error for the user";
    EXPECT_EQ(context.removedSessions, 1);
    EXPECT_EQ(context.reloads, 1);
    EXPECT_EQ(request->GetString(), "{\"guid\":\"fresh for s2\"}");
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].sessionHeader, "s2");
    EXPECT_EQ(seen[1].method, "POST");
    // Method, body and content type have to survive the copying, or the service would receive a
    // different request under the new session.
    EXPECT_EQ(seen[1].body, "{\"a\":1}");
    EXPECT_EQ(seen[1].contentType, "application/json");
    ASSERT_TRUE(request->sessionExpiredRequester);
    // Caching is off on the copy, which is what keeps the planted entry from answering in place of
    // the service.
    EXPECT_FALSE(request->sessionExpiredRequester->canCache);
}

TEST_F(ExpiringSessionTest, WhenTheRestartFailsTheRequestEndsWithoutAReply)
{
    context.restartSucceeds = false;
    auto request = Get("products/p1");
    Send(request);
    // The mark for an expired session must be down again even though no copy was sent, and the
    // request then reads as failed.
    EXPECT_FALSE(request->sessionIsExpired);
    EXPECT_EQ(server.seen().size(), 1u) << "the copy is never sent";
    EXPECT_THROW(request->GetString(), RequestFailed);
}

class AlwaysExpiredTest : public APIRequestTest {
protected:
    AlwaysExpiredTest()
        : APIRequestTest([](const SeenRequest&) {
            return Reply { 401, "Session expired" };
        })
    {
    }
};

// The original is refused under s1, the session is renewed once, and the copy is refused too. That
// second refusal counts as an ordinary error, which keeps a service like this from causing endless
// restarts.
TEST_F(AlwaysExpiredTest, AServiceThatExpiresEveryNewSessionIsAskedOnceAndTheErrorShown)
{
    auto request = Get("products/p1");
    Send(request);
    EXPECT_EQ(context.reloads, 1);
    EXPECT_EQ(server.seen().size(), 2u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].code, 401);
    EXPECT_THROW(request->GetString(), RequestFailed);
}

// Refuses the first session with a different 401 text, which sends the pipeline down another path
// than plain expiry.
class DifferentAddressTest : public APIRequestTest {
protected:
    DifferentAddressTest()
        : APIRequestTest([](const SeenRequest& request) {
            if (request.sessionHeader == "s1")
                return Reply { 401, "Recognition session initiated from IP different than 10.1.1.1" };
            return Reply { 200, "[\"" + request.sessionHeader + "\"]" };
        })
    {
    }
};

TEST_F(DifferentAddressTest, TheRequestIsSentAgainWithANewSessionAndTheCopyToo)
{
    auto request = Get("products/findByFavorite");
    Send(request);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(context.gettingNewRecognition);
    EXPECT_EQ(context.reloads, 1);
    const auto seen = server.seen();
    // One refusal plus two further sends. Which of the two comes first is left open, so the checks
    // below only ask that neither uses s1.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].sessionHeader, "s1");
    // The request's own re-send and the restart's copy each carry a new session.
    EXPECT_NE(seen[1].sessionHeader, "s1");
    EXPECT_NE(seen[2].sessionHeader, "s1");
    EXPECT_TRUE(request->IsSuccess());
    // Either new session may have supplied the reply, so only the start of its name is checked.
    EXPECT_THAT(request->GetString(), HasSubstr("\"s"));
}

TEST_F(DifferentAddressTest, ARequestWaitsWhileAnotherOneFetchesTheSession)
{
    // Stands in for another request that is already fetching a session; this one must then wait
    // for the flag to drop.
    context.gettingNewRecognition = true;
    auto request = Get("products/findByFavorite");
    request->canCache = false;
    // The send is started but not awaited yet, because the flag that it waits for is cleared by
    // the coroutine spawned below.
    auto sent = APIRequester::Instance().SendAsyncWithValidations(request);
    // The other fetch ends once the server has the restart's copy in hand:
    // by then this request has had its refusal and is waiting, however long
    // the round trip took.
    engine::Spawn([](TestRequestContext& context, const RecordingServer& server) -> engine::Task<void> {
        // The second request seen is the sign to go on; clearing the flag earlier could let this
        // request find no fetch to wait for.
        while (server.seen().size() < 2)
            co_await engine::Delay { std::chrono::milliseconds(10) };
        context.gettingNewRecognition = false;
    }(context, server));
    Await(std::move(sent));
    // Only the restart's own session request ran: the waiting request took
    // the session the other one stored.
    EXPECT_EQ(context.sessionRequests, 1);
    EXPECT_EQ(server.seen().size(), 3u);
}

// One row of the policy table: the reply's text and the request's two flags go in, and whether the
// user is logged out or shown the error comes out.
struct PolicyCase {
    std::string body;
    bool allowErrorAction;
    bool changePasswordRequest;
    bool loggedOut;
    bool shown;
};

// GoogleTest calls this to describe a row when it fails. The third row, for example, reads: "Wrong
// password" with error action on a password change: nothing.
void PrintTo(const PolicyCase& c, std::ostream* out)
{
    *out << "\"" << c.body << "\"" << (c.allowErrorAction ? " with error action" : "")
         << (c.changePasswordRequest ? " on a password change" : "") << ":"
         << (c.loggedOut ? " logs out" : "") << (c.shown ? " shows it" : "")
         << (c.loggedOut || c.shown ? "" : " nothing");
}

class ErrorTextTest : public APIRequestTest, public ::testing::WithParamInterface<PolicyCase> {
protected:
    ErrorTextTest()
        : APIRequestTest([](const SeenRequest&) {
            // GetParam is static, so the responder can read the current row without capturing the
            // fixture, which is still under construction when the responder is passed on.
            return Reply { 403, GetParam().body };
        })
    {
    }
};

TEST_P(ErrorTextTest, TheErrorTextDecidesWhatHappens)
{
    const PolicyCase& c = GetParam();
    auto request = Get("user_profiles/u1/password");
    request->allowErrorAction = c.allowErrorAction;
    request->changePasswordRequest = c.changePasswordRequest;
    Send(request);
    EXPECT_EQ(context.loggedOut, c.loggedOut ? 1 : 0);
    EXPECT_EQ(shown.size(), c.shown ? 1u : 0u);
    // None of these texts is about a refused session, so no row may trigger a restart.
    EXPECT_EQ(context.reloads, 0);
    EXPECT_FALSE(request->IsSuccess());
}

// The first two rows log out whatever the error flag says and show nothing. "Wrong password" stays
// silent on a password change but is shown elsewhere. "Forbidden" follows the error flag alone,
// even on a password change.
INSTANTIATE_TEST_SUITE_P(Policy, ErrorTextTest,
    ::testing::Values(PolicyCase { "Can't return the authenticated UserProfile", true, false, true, false },
        PolicyCase { "No UserProfile authenticated on that RecognitionSession", false, false, true, false },
        PolicyCase { "Wrong password", true, true, false, false },
        PolicyCase { "Wrong password", true, false, false, true },
        PolicyCase { "Forbidden", false, false, false, false },
        PolicyCase { "Forbidden", true, true, false, true }));

class UploadTest : public APIRequestTest {
protected:
    std::string WriteChunk(const std::string& name, const std::string& bytes)
    {
        const auto path = folder.path() / name;
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a request opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
};

TEST_F(UploadTest, AChunkIsPostedAsAMultipartFormWithItsFileField)
{
    // The length is given because the bytes contain zeros: without it the string would end after
    // RIFF, and the upload would not show that binary data survives.
    const std::string path = WriteChunk("temporalAudio0.wav", std::string("RIFF\0\0WAVE", 10));
    auto request = std::make_shared<APIRequest>("recognition_jobs/j1/recognition_chunks", path, 0);
    request->SetQuery("chunk_order", "0");
    Send(request);

    ASSERT_EQ(server.seen().size(), 1u);
    const SeenRequest seen = server.seen()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/wapi/recognition_jobs/j1/recognition_chunks?chunk_order=0");
    EXPECT_EQ(seen.accept, "application/json");
    EXPECT_THAT(seen.contentType, HasSubstr("multipart/form-data; boundary="));
    ASSERT_EQ(seen.files.size(), 1u);
    EXPECT_EQ(seen.files[0].name, "audio_chunk");
    EXPECT_EQ(seen.files[0].filename, path) << "a path without a backslash is the file name whole";
    // The type is audio/mpeg even though the file's name ends in .wav.
    EXPECT_EQ(seen.files[0].content_type, "audio/mpeg");
    EXPECT_EQ(seen.files[0].content, std::string("RIFF\0\0WAVE", 10));
}

TEST_F(UploadTest, AnEmptyOrMissingChunkFailsWithoutATransfer)
{
    const std::string empty = WriteChunk("empty.wav", "");
    for (const std::string& path : { empty, (folder.path() / "missing.wav").string() }) {
        auto request = std::make_shared<APIRequest>("recognition_jobs/j1/recognition_chunks", path, 0);
        // Here the send itself throws, unlike an HTTP error, after which it returns and the
        // request merely reads as failed.
        EXPECT_THROW(Send(request), RequestFailed) << path;
    }
    EXPECT_TRUE(server.seen().empty());
}

// Sends the same request twice to one HTTPS server, first without and then with its CA file, so
// the file is all that decides between failure and success.
TEST_F(PipelineFixture, AServiceWithItsOwnCertificateIsTrustedOnlyWithItsCaFile)
{
    const service::CertificateFiles certificate
        = service::GenerateSelfSignedCertificate(folder.path() / "tls");
    RecordingServer server(
        [](const SeenRequest&) {
            return Reply { 200, "{\"guid\":\"k\"}" };
        },
        std::make_unique<httplib::SSLServer>(certificate.certificate.c_str(), certificate.privateKey.c_str()),
        "https");
    baseUrl = server.BaseUrl();
    std::vector<ShownError> shown;
    {
        platform::CurlTransport transport(engine.mainThreadQueue());
        UseTransport(transport);
        APIRequester::Instance().onError.Add([&](double code, const std::string& message) {
            shown.push_back({ code, message });
        });
        auto refused = std::make_shared<APIRequest>("user_keys", "POST", true);
        // With caching off, each of the two requests has to make its own connection attempt.
        refused->canCache = false;
        Send(refused);
        EXPECT_FALSE(refused->IsSuccess());
        ASSERT_EQ(shown.size(), 1u);
        // The certificate is rejected during the handshake, before there is any HTTP status, so
        // this looks like a refused connection.
        EXPECT_EQ(shown[0].code, 0);

        // Replaces the connection with one that knows the CA file, while the transport stays the
        // same.
        connection.emplace(transport, certificate.certificate.string());
        auto trusted = std::make_shared<APIRequest>("user_keys", "POST", true);
        trusted->canCache = false;
        Send(trusted);
        EXPECT_EQ(trusted->GetString(), "{\"guid\":\"k\"}");
        // The count still stands at the first request's error, so the second one added none.
        EXPECT_EQ(shown.size(), 1u);
        // The connection was built on a transport that lives only in this block, so it is dropped
        // first. The block then ends before the server stops, so that no kept-alive connection
        // holds up its threads.
        connection.reset();
    }
    server.Stop();
}

} // namespace
