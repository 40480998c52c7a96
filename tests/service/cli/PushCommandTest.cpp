/*
 * Runs the push command in process against a real HTTP server on a loopback port, then reads the
 * waiting messages to see what arrived. Each test writes a key file first, starts the server with
 * that key and then calls the command with different options. The exit code tells success from
 * failure, and the message count in the first test shows that failed calls delivered nothing.
 */
#include "service/api/EmbeddedLayout.h"
#include "service/api/HttpServer.h"
#include "service/api/PushKey.h"
#include "service/api/SelfSignedCertificate.h"
#include "service/cli/CommandLine.h"
#include "service/support/ServiceFixture.h"

#include <fstream>

namespace service::testing {
namespace {

const std::string token = "00112233445566778899aabbccddeeff";

// The push command against a real service on a loopback port.
class PushCommand : public ServiceFixture {
protected:
    // keyFile must be written before this is called, because the key is read into the
    // configuration from which the service is built anew. Port 0 lets the system pick a free port,
    // so the real one is known only after Start. The server works on the service created here,
    // which therefore has to outlive it.
    void StartServing(HttpServerConfig server)
    {
        service.reset();
        ServiceConfig config = BaseConfig();
        config.pushSenderKey = ReadPushKey(keyFile);
        service = std::make_unique<Service>(config);
        server.port = 0;
        http = std::make_unique<HttpServer>(*service, server);
        http->Start();
    }

    // The server goes first because it refers to the service that the base class owns. It is still
    // null when a test stops before StartServing.
    void TearDown() override
    {
        if (http)
            http->Stop();
        http.reset();
        ServiceFixture::TearDown();
    }

    int Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), { "push", token });
        return RunCommand(ParseCommandLine(arguments));
    }

    // Asks the service object directly, past the HTTP server, so a fault in the transport cannot
    // hide what was stored. Reading does not remove messages: the first test calls this twice and
    // finds the same single message.
    nlohmann::json Waiting()
    {
        Request request;
        request.SetTarget("/wapi/push_messages");
        request.headers.Set("push_token", token);
        return Json(service->Handle(request)).at("messages");
    }

    std::filesystem::path keyFile;
    std::unique_ptr<HttpServer> http;
};

TEST_F(PushCommand, SendsTheTextToTheTokenWithTheKeyFromItsFile)
{
    keyFile = directory->Path() / "push.key";
    WriteNewPushKey(keyFile);
    // The key is a secret, so the new file must not be readable by other users.
    EXPECT_EQ(std::filesystem::status(keyFile).permissions() & std::filesystem::perms::others_read,
        std::filesystem::perms::none);
    StartServing({});
    // The slash at the end is deliberate: the command has to accept a service URL with one.
    const std::string url = http->Origin() + "/wapi/";

    EXPECT_EQ(
        Run({ "Hola, mundo", "--service", url, "--push-key-file", keyFile.string(), "--title", "Aviso" }), 0);
    const auto messages = Waiting();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].at("sender"), "quorin-service");
    EXPECT_EQ(messages[0].at("data").at("title"), "Aviso");
    EXPECT_EQ(messages[0].at("data").at("text"), "Hola, mundo");

    // A wrong key, a service that is not there: a failure, and nothing sent.
    const auto wrongKey = directory->Path() / "wrong.key";
    std::ofstream(wrongKey) << "not-the-key\n";
    EXPECT_EQ(Run({ "x", "--service", url, "--push-key-file", wrongKey.string() }), 1);
    // Nothing is expected to listen on port 1, so the connection itself fails although the key is
    // right.
    EXPECT_EQ(Run({ "x", "--service", "http://127.0.0.1:1/wapi", "--push-key-file", keyFile.string() }), 1);
    EXPECT_EQ(Waiting().size(), 1u);
    EXPECT_EQ(Run({ "x", "--service", url, "--push-key-file", (directory->Path() / "none").string() }), 1);
}

TEST_F(PushCommand, ReachesAnAppsEmbeddedServiceFromItsDataDirectory)
{
    // The layout an app leaves: HTTPS with its own certificate, the port of
    // its last start and the push key, all under its data directory.
    const std::filesystem::path appData = directory->Path() / "app";
    const EmbeddedLayout layout = EmbeddedLayout::ForApp(appData);
    const auto certificate = GenerateSelfSignedCertificate(layout.root / EmbeddedLayout::certificateFolder);
    keyFile = layout.PushKey();
    WriteNewPushKey(keyFile);
    HttpServerConfig tls;
    tls.tlsCertificateFile = certificate.certificate.string();
    tls.tlsPrivateKeyFile = certificate.privateKey.string();
    StartServing(tls);
    // Written after the start, because the port is chosen only then. The temporary stream closes
    // at once, so the command finds the complete file.
    std::ofstream(layout.Port()) << http->Port() << '\n';

    // Neither URL nor key is given: the command has to find the port, the certificate and the key
    // below the data directory.
    EXPECT_EQ(Run({ "Por la puerta de atrás", "--app-data", appData.string(), "--sender", "ops" }), 0);
    const auto messages = Waiting();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].at("sender"), "ops");
    EXPECT_EQ(messages[0].at("data").at("text"), "Por la puerta de atrás");
    // The certificate is checked: trusting another one fails.
    const auto stranger = GenerateSelfSignedCertificate(directory->Path() / "other");
    // The explicit file takes the place of the app's own certificate, so the handshake must fail
    // although port and key are still right.
    EXPECT_EQ(Run({ "x", "--app-data", appData.string(), "--ca-file", stranger.certificate.string() }), 1);
    EXPECT_EQ(Run({ "x", "--app-data", (directory->Path() / "no-app").string() }), 1);
}

} // namespace
} // namespace service::testing
