/*
 * Runs HttpServer end to end with the httplib client, over plain HTTP and over HTTPS. ExerciseApi
 * is one walk through the API, from user key to session to recognition job, and both transports
 * must pass it unchanged. The other tests cover session binding behind proxies, stopping with a
 * request in flight, restarting, and failures to start. Two of them give the server a plain
 * handler function instead of the service, so that they control exactly when and what it answers.
 */
#include "service/api/HttpServer.h"
#include "service/api/SelfSignedCertificate.h"
#include "service/support/ServiceFixture.h"

#include <httplib.h>

#include <future>
#include <thread>

namespace service::testing {
namespace {

using nlohmann::json;

// Shares the API walk between the HTTP and HTTPS tests, which differ only in how the server and
// the client are set up.
class HttpServerLoopback : public ServiceFixture {
protected:
    // A template because httplib's Client and SSLClient are separate types. The server must be
    // running and port must hold its number, since the picture address is checked against it. A
    // failed ASSERT leaves only this function, not the test that called it.
    template <class Client> void ExerciseApi(Client& client)
    {
        client.set_connection_timeout(5);
        const auto key
            = client.Post("/wapi/user_keys", json { { "device_id", "loopback" } }.dump(), "application/json");
        ASSERT_TRUE(key) << httplib::to_string(key.error());
        ASSERT_EQ(key->status, 200);
        // Each guid feeds the next step: the user key creates the session, and the session goes
        // into the header of the later calls.
        const std::string userKey = json::parse(key->body).at("guid");

        // An ordered_json keeps the fields in the order written here, where a plain json object
        // would sort them by name.
        nlohmann::ordered_json body { { "locale", "en_US" }, { "user_key", userKey },
            { "app_version", "6.33" } };
        const auto created = client.Post("/wapi/recognition_sessions", body.dump(), "application/json");
        ASSERT_TRUE(created);
        const std::string session = json::parse(created->body).at("guid");

        const httplib::Headers headers { { "recognition_session", session } };
        // The text follows the session's locale: the session was made with en_US, so the English
        // word is expected.
        const auto text = client.Get("/wapi/l10n_str/143", headers);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->status, 200);
        EXPECT_EQ(json::parse(text->body).at("text"), "Season");

        // The encoded slash arrives as one segment, not as two.
        const auto exists = client.Get("/wapi/user_profiles/by_email/a%2Fb@example.org/exists", headers);
        ASSERT_TRUE(exists);
        EXPECT_EQ(exists->status, 200);
        // The same address with a bare slash makes one path segment more, which matches no route,
        // hence 404 instead of 200.
        const auto split = client.Get("/wapi/user_profiles/by_email/a/b@example.org/exists", headers);
        ASSERT_TRUE(split);
        EXPECT_EQ(split->status, 404);

        // The session is bound to the loopback address it came from.
        const auto noSession = client.Get("/wapi/l10n_str/143");
        ASSERT_TRUE(noSession);
        EXPECT_EQ(noSession->status, 401);
        EXPECT_EQ(noSession->body, "Missing recognition_session header");

        // A chunk upload as multipart over the wire, without the file field.
        const httplib::MultipartFormDataItems items { { "other", "data", "a.wav", "audio/mpeg" } };
        // An empty body is accepted for a job; the guid returned names the job that both uploads
        // below go to.
        const auto job = client.Post("/wapi/recognition_jobs", headers, "", "application/json");
        ASSERT_TRUE(job);
        const std::string jobGuid = json::parse(job->body).at("guid");
        // The part is called "other", so the upload is well-formed multipart and fails only for
        // want of the expected field name.
        const auto chunk = client.Post(
            "/wapi/recognition_jobs/" + jobGuid + "/recognition_chunks?chunk_order=0", headers, items);
        ASSERT_TRUE(chunk);
        EXPECT_EQ(chunk->status, 400);
        EXPECT_EQ(chunk->body, "Missing the multipart file field 'audio_chunk'");

        // A real chunk over the wire reaches the recogniser as the file part.
        const auto anyFilm
            = client.Get("/wapi/media/findByMostViewed?media_type=0&page=0&page_size=1", headers);
        ASSERT_TRUE(anyFilm);
        const std::string filmGuid = json::parse(anyFilm->body).at(0).at("guid");
        // Fetched without the session header, so the demo audio has to be open to a client that
        // has no session.
        const auto wav = client.Get("/wapi/demo/audio/" + filmGuid + "?from=1&seconds=2");
        ASSERT_TRUE(wav);
        ASSERT_EQ(wav->status, 200);
        const httplib::MultipartFormDataItems audio { { "audio_chunk", wav->body, "temporalAudio0.wav",
            "audio/mpeg" } };
        // Uses the same job and chunk_order=0 as the refused upload, which therefore must not
        // block the order it named.
        const auto accepted = client.Post(
            "/wapi/recognition_jobs/" + jobGuid + "/recognition_chunks?chunk_order=0", headers, audio);
        ASSERT_TRUE(accepted);
        EXPECT_EQ(accepted->status, 200) << accepted->body;

        // Pictures point back at this server.
        const auto films
            = client.Get("/wapi/media/findByMostViewed?media_type=0&page=0&page_size=1", headers);
        ASSERT_TRUE(films);
        const std::string film = json::parse(films->body).at(0).at("guid");
        const auto record = client.Get("/wapi/media/films/" + film, headers);
        ASSERT_TRUE(record);
        const std::string icon = json::parse(record->body).at("icon_url");
        EXPECT_EQ(icon.find("127.0.0.1:" + std::to_string(port) + "/wapi/pictures/"), icon.find("://") + 3);
        // The client already knows host and port, so only the part from "/wapi/" on is passed as
        // the path.
        const auto picture = client.Get(icon.substr(icon.find("/wapi/")));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");

        // 200 * 1024 is 204800 bytes. The 413 shows that size is judged before content, since a
        // body of blanks is not valid JSON either.
        const auto oversized
            = client.Post("/wapi/user_keys", std::string(200 * 1024, ' '), "application/json");
        ASSERT_TRUE(oversized);
        EXPECT_EQ(oversized->status, 413);
    }

    // Set by the test after Start and before ExerciseApi, which builds the expected picture
    // address from it.
    int port { 0 };
};

// Also checks the end of the server's life: after Stop, a new client must get no answer.
TEST_F(HttpServerLoopback, ServesTheApiOverHttpOnAFreePort)
{
    HttpServerConfig config;
    config.port = 0;
    config.workerThreads = 2;
    HttpServer server(*service, config);
    server.Start();
    // Read after Start, because the configuration only says 0 and the system chooses the number.
    port = server.Port();
    ASSERT_GT(port, 0);
    EXPECT_EQ(server.Origin(), "http://127.0.0.1:" + std::to_string(port));
    httplib::Client client("127.0.0.1", port);
    ExerciseApi(client);
    server.Stop();
    // A new client, so that the result does not depend on a connection the first one may have kept
    // open. The short connection time-out bounds the wait.
    httplib::Client after("127.0.0.1", port);
    after.set_connection_timeout(1);
    EXPECT_FALSE(after.Get("/wapi/l10n_str/3"));
}

// Behind a balancer on 127.0.0.1, a session is bound to the address the balancer forwards; a
// server that trusts no proxy binds it to the peer whatever the header says.
TEST_F(HttpServerLoopback, ASessionIsBoundToTheForwardedAddressOnlyFromATrustedProxy)
{
    // The three expected statuses all concern one session, made with the forwarded address
    // 198.51.100.7.
    struct Case {
        std::vector<std::string> trusted;
        int sameForwarded; // the session used with the address it was made with
        int otherForwarded; // ... claiming another client address
        int noHeader; // ... with no header at all
    };
    const Case cases[] = {
        { { "127.0.0.1" }, 200, 401, 401 },
        { {}, 200, 200, 200 }, // the header is never read: every request is the peer's
        { { "192.0.2.1" }, 200, 200, 200 }, // a proxy elsewhere: this peer's header is its own word
    };
    for (const auto& c : cases) {
        HttpServerConfig config;
        config.port = 0;
        config.workerThreads = 2;
        config.trustedProxies = c.trusted;
        HttpServer server(*service, config);
        server.Start();
        httplib::Client client("127.0.0.1", server.Port());
        const auto key = client.Post("/wapi/user_keys", R"({"device_id":"phone"})", "application/json");
        ASSERT_TRUE(key);
        // The address sent here is the one the session is bound to if the peer is trusted; the
        // calls further down are compared with it.
        const auto made = client.Post("/wapi/recognition_sessions", { { "X-Forwarded-For", "198.51.100.7" } },
            nlohmann::json { { "locale", "es_ES" },
                { "user_key", nlohmann::json::parse(key->body).at("guid") }, { "app_version", "6.33" } }
                .dump(),
            "application/json");
        ASSERT_TRUE(made);
        ASSERT_EQ(made->status, 200) << made->body;
        const std::string session = nlohmann::json::parse(made->body).at("guid");
        // Returns -1 when there is no reply at all, which equals no expected status and avoids
        // dereferencing an empty result.
        auto status = [&](const httplib::Headers& extra) {
            httplib::Headers headers = extra;
            headers.emplace("recognition_session", session);
            const auto reply = client.Get("/wapi/random_phrases", headers);
            return reply ? reply->status : -1;
        };
        SCOPED_TRACE(c.trusted.empty() ? "no trusted proxy" : c.trusted.front());
        EXPECT_EQ(status({ { "X-Forwarded-For", "198.51.100.7" } }), c.sameForwarded);
        EXPECT_EQ(status({ { "X-Forwarded-For", "198.51.100.8" } }), c.otherForwarded);
        EXPECT_EQ(status({}), c.noHeader);
        // Ends this case's server before the next one starts; the service behind them is the same
        // throughout.
        server.Stop();
    }
}

// Repeats the API walk with certificate verification switched on, then checks that verification
// really can fail.
TEST_F(HttpServerLoopback, ServesTheApiOverHttpsWithAGeneratedCertificate)
{
    const auto files = GenerateSelfSignedCertificate(directory->Path() / "tls");
    // Masks out the group-read bit alone: the private key must not be readable by its group.
    EXPECT_EQ(std::filesystem::status(files.privateKey).permissions() & std::filesystem::perms::group_read,
        std::filesystem::perms::none);
    HttpServerConfig config;
    config.port = 0;
    config.tlsCertificateFile = files.certificate.string();
    config.tlsPrivateKeyFile = files.privateKey.string();
    HttpServer server(*service, config);
    server.Start();
    port = server.Port();
    EXPECT_TRUE(server.Secure());

    httplib::SSLClient client("127.0.0.1", port);
    // A self-signed certificate is its own issuer, so the client is given the server's certificate
    // as the authority to trust.
    client.set_ca_cert_path(files.certificate.string().c_str());
    client.enable_server_certificate_verification(true);
    ExerciseApi(client);

    // A client that trusts another certificate is turned away by the handshake.
    const auto otherFiles = GenerateSelfSignedCertificate(directory->Path() / "other-tls");
    // Same server and settings, but the trusted authority is a certificate the server does not
    // use, so the request must end without a reply.
    httplib::SSLClient stranger("127.0.0.1", port);
    stranger.enable_server_certificate_verification(true);
    stranger.set_ca_cert_path(otherFiles.certificate.string().c_str());
    stranger.set_connection_timeout(5);
    EXPECT_FALSE(stranger.Get("/wapi/l10n_str/3"));
}

// Holds a request inside the handler while Stop is called from another thread, then lets it go and
// expects its full answer to reach the client.
TEST(HttpServer, StopLetsTheRequestInFlightFinish)
{
    // Declared before the server, so both promises outlive it and the handler's references to them
    // stay valid.
    std::promise<void> entered;
    std::promise<void> release;
    // A shared_future can be copied into the handler, which a plain future cannot, and waiting on
    // it works from a const lambda.
    auto released = release.get_future().share();
    HttpServerConfig config;
    config.port = 0;
    HttpServer server(
        [&, released](const Request&) {
            // A promise can be set only once, so this handler is good for a single request; a
            // second would make set_value throw.
            entered.set_value();
            released.wait();
            return Response::Text(200, "finished");
        },
        config);
    server.Start();

    std::string reply;
    std::thread client([&, port = server.Port()] {
        httplib::Client http("127.0.0.1", port);
        if (const auto result = http.Get("/wapi/anything"))
            reply = result->body;
    });
    // Without this wait, Stop could run before the request had reached the handler, and there
    // would be nothing in flight to finish.
    entered.get_future().wait();
    // Stop gets its own thread because it may block until the handler returns, and the handler
    // waits for the release given by this thread.
    std::thread stopper([&] { server.Stop(); });
    release.set_value();
    stopper.join();
    // The client thread writes reply, so it must be joined before the value is read.
    client.join();
    EXPECT_EQ(reply, "finished");
}

// The configuration asks for port 0, yet a restart must come back on the number chosen the first
// time, so that clients holding the old address still find the server.
TEST(HttpServer, StartedAgainAfterAStopItAnswersOnTheSamePort)
{
    HttpServerConfig config;
    config.port = 0;
    HttpServer server([](const Request&) { return Response::Text(200, "here"); }, config);
    server.Start();
    const int port = server.Port();
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(5);
    ASSERT_TRUE(http.Get("/wapi/anything"));

    server.Stop();
    // Uses the same client as before, so a connection kept alive from the first request must not
    // be answered either.
    EXPECT_FALSE(http.Get("/wapi/anything")) << "nobody listens while it is stopped";
    server.Start();
    EXPECT_EQ(server.Port(), port);
    const auto again = http.Get("/wapi/anything");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, "here");
}

// Both failures must surface as exceptions from Start; the constructors run outside the
// EXPECT_THROW checks and have to succeed.
TEST_F(HttpServerLoopback, RefusesAPortInUseAndAMissingKey)
{
    HttpServerConfig config;
    config.port = 0;
    HttpServer first(*service, config);
    first.Start();
    HttpServerConfig same = config;
    // The first server is still running and holds this port until the end of the test.
    same.port = first.Port();
    HttpServer second(*service, same);
    EXPECT_THROW(second.Start(), std::runtime_error);

    HttpServerConfig tls;
    tls.port = 0;
    // The directory exists but neither file was created in it, so Start has nothing to load.
    tls.tlsCertificateFile = (directory->Path() / "missing.crt").string();
    tls.tlsPrivateKeyFile = (directory->Path() / "missing.key").string();
    HttpServer secure(*service, tls);
    EXPECT_THROW(secure.Start(), std::runtime_error);
}

} // namespace
} // namespace service::testing
