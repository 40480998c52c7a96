/*
 * Checks which HTTPS servers the curl transport accepts, using a loopback server whose self-signed
 * certificate is made afresh for each test. The tests differ only in the CA file that goes with
 * the request: none, the server's own certificate, or an unrelated one. The fixture writes the
 * certificate files, starts the server with them, and takes everything down in the opposite order,
 * with the transport first.
 */
#include "platform/http/CurlTransport.h"

#include "LoopbackServer.h"
#include "MainThreadPump.h"
#include "SelfSignedCertificate.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

using namespace platform;
using testing_http::DrainUntil;
using testing_http::LoopbackServer;
using testing_http::SelfSignedCertificate;

namespace {

std::filesystem::path MakeTempFolder()
{
    // The random suffix gives each fixture its own folder, so tests running side by side do not
    // overwrite or delete each other's keys.
    auto folder
        = std::filesystem::temp_directory_path() / ("quorin-tls-" + std::to_string(std::random_device {}()));
    std::filesystem::create_directories(folder);
    return folder;
}

// A server with its own certificate, as a self-hosted service would have.
class CurlTransportTlsTest : public ::testing::Test {
protected:
    CurlTransportTlsTest()
        : serverCertificate(SelfSignedCertificate::Create(folder, "service"))
        , server(std::make_unique<httplib::SSLServer>(
              serverCertificate.certificateFile.c_str(), serverCertificate.keyFile.c_str()))
    {
        server.server().Get("/wapi/user_keys", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"guid\":\"k1\"}", "application/json");
        });
        server.Start("https");
    }

    ~CurlTransportTlsTest() override
    {
        // The transport's kept-alive connection would hold a server thread in
        // its read until the server's time-out; closing it first lets the
        // server stop at once.
        transport.reset();
        // Stopped before the folder is removed, so the server is no longer running when its
        // certificate and key files disappear.
        server.Stop();
        std::filesystem::remove_all(folder);
    }

    HttpResponse Fetch(const std::string& caFile)
    {
        HttpRequest request;
        request.url = server.Url("/wapi/user_keys");
        request.caFile = caFile;
        std::optional<HttpResponse> reply;
        transport->Send(std::move(request), [&](HttpResponse response) { reply = std::move(response); });
        EXPECT_TRUE(DrainUntil(queue, [&] { return reply.has_value(); }));
        return reply.value_or(HttpResponse {});
    }

    // Declared first because initialization follows declaration order: the certificate is written
    // into this folder, and the server is then built from the certificate's files.
    std::filesystem::path folder = MakeTempFolder();
    SelfSignedCertificate serverCertificate;
    LoopbackServer server;
    engine::MainThreadQueue queue;
    std::unique_ptr<CurlTransport> transport = std::make_unique<CurlTransport>(queue);
};

} // namespace

TEST_F(CurlTransportTlsTest, SelfSignedServerIsRefusedAgainstTheSystemStore)
{
    HttpResponse response = Fetch("");

    EXPECT_EQ(response.error, TransportError::Tls) << response.errorText;
    // The handshake fails before any HTTP is exchanged, so there is neither a status nor a body.
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.body.empty());
}

TEST_F(CurlTransportTlsTest, ServerIsTrustedWhenItsCaFileIsConfigured)
{
    // A self-signed certificate is its own issuer, so the same file can serve as the CA file that
    // vouches for it.
    HttpResponse response = Fetch(serverCertificate.certificateFile.string());

    EXPECT_EQ(response.error, TransportError::None) << response.errorText;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.bodyText(), "{\"guid\":\"k1\"}");
}

TEST_F(CurlTransportTlsTest, ACaFileOfAnotherAuthorityDoesNotTrustTheServer)
{
    // A well-formed certificate with a different name and key, so the refusal comes from the
    // mismatch and not from an unreadable file.
    SelfSignedCertificate other = SelfSignedCertificate::Create(folder, "other");

    HttpResponse response = Fetch(other.certificateFile.string());

    EXPECT_EQ(response.error, TransportError::Tls) << response.errorText;
}
