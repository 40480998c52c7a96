/*
 * Drives a live HttpServer over raw sockets, so that requests can be malformed, slow or left half
 * sent. Each test starts a server through StartServer, connects to the port it reports and, except
 * for TLS, judges the raw reply text with StatusOf and BodyOf. The tests of bodies, targets and
 * 100-continue run with deadlines of a minute, while the slow-client test cuts them to one second
 * to see them fire. The TLS test goes below HTTP and only attempts handshakes through OpenSSL.
 */
#include "service/api/HttpServer.h"
#include "service/api/SelfSignedCertificate.h"
#include "service/support/RawHttp.h"
#include "service/support/ServiceFixture.h"

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

namespace service::testing {
namespace {

using namespace std::chrono_literals;

// Holds the server under test on top of the service that ServiceFixture provides. As members of
// the derived class, these are destroyed before the fixture's base part.
class HttpRules : public ServiceFixture {
protected:
    // Takes the configuration by value, so overwriting the port leaves the caller's copy alone. A
    // second call would replace the server held so far.
    void StartServer(HttpServerConfig config)
    {
        // Port 0 lets the system pick a free port, so a fixed port already in use cannot break a
        // test. The real number is known only after Start, through server->Port().
        config.port = 0;
        server = std::make_unique<HttpServer>(*service, config);
        server->Start();
    }

    // Long deadlines: a reply that comes at all came without waiting for one.
    void StartPatientServer()
    {
        HttpServerConfig config;
        // Two workers are enough here, since the cases run one after another.
        config.workerThreads = 2;
        config.headTimeout = 60s;
        config.bodyGrace = 60s;
        StartServer(config);
    }

    // Builds a whole request as text. Each line in fields must end in CRLF, because the "\r\n"
    // after it is the blank line that closes the head; with empty fields, that blank line directly
    // follows the session header. No length or transfer coding is added, so a case must state its
    // own framing, right or wrong.
    std::string Post(const std::string& path, const std::string& fields, const std::string& body = "") const
    {
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nrecognition_session: " + session + "\r\n"
            + fields + "\r\n" + body;
    }

    std::unique_ptr<HttpServer> server;
    // Empty until a test assigns it; Post copies it into the recognition_session header, so it has
    // to be set before the first Post that needs a valid session.
    std::string session;
};

// One request and the reply expected for it. The text is matched as a substring, so it can be a
// fragment such as a header's name.
struct RawCase {
    const char* what;
    std::string fields; // header lines after Host, each ending in CRLF
    std::string body;
    int status;
    std::string text; // part of the reply's body
};

// Every rule of the body and the head, each answered at once in the API's own
// plain-text error format.
TEST_F(HttpRules, RequestBodiesAndHeadsFollowHttp11)
{
    session = NewSession("en_US");
    StartPatientServer();
    const std::string json = "Content-Type: application/json\r\n";
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer can hold, so a parser
    // that wraps would read it as 0. In the chunked bodies, "2\r\n{}\r\n" is one chunk of two
    // bytes and "0\r\n\r\n" ends the body. Repeating an identical Content-Length is refused just
    // like two different ones. The 413 cases send no body at all: the declared length alone must
    // bring the refusal, or the read would wait for bytes that never come.
    const std::vector<RawCase> cases {
        { "neither length nor chunked is an empty body", "", "", 200, "\"guid\"" },
        { "a chunked body is read", json + "Transfer-Encoding: chunked\r\n", "2\r\n{}\r\n0\r\n\r\n", 200,
            "guid" },
        { "negative length", json + "Content-Length: -1\r\n", "", 400, "Content-Length" },
        { "length beyond 64 bits", json + "Content-Length: 18446744073709551616\r\n", "", 400,
            "Content-Length" },
        { "two different lengths", json + "Content-Length: 2\r\nContent-Length: 3\r\n", "{}", 400,
            "Content-Length" },
        { "the same length twice", json + "Content-Length: 2\r\nContent-Length: 2\r\n", "{}", 400,
            "Content-Length" },
        { "length and chunked", json + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n",
            "2\r\n{}\r\n0\r\n\r\n", 400, "Transfer-Encoding" },
        { "another transfer coding", json + "Transfer-Encoding: gzip\r\n", "", 400, "Transfer-Encoding" },
        { "malformed chunk size", json + "Transfer-Encoding: chunked\r\n", "zz\r\n{}\r\n0\r\n\r\n", 400,
            "Malformed chunked body" },
        { "JSON length above the JSON cap, body never sent", json + "Content-Length: 1000000\r\n", "", 413,
            "Request body too large (limit 65536 bytes)" },
        { "multipart length above the chunk cap",
            "Content-Type: multipart/form-data; boundary=x\r\nContent-Length: 100000000\r\n", "", 413,
            "Request body too large" },
        { "header fields too large", "X-Padding: " + std::string(20000, 'p') + "\r\n", "", 431,
            "header fields too large" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new connection per case keeps bytes left over from a refused request from being read
        // as the start of the next one.
        RawConnection connection(server->Port());
        ASSERT_TRUE(connection.Send(Post("/wapi/recognition_jobs", c.fields, c.body)));
        const auto reply = connection.ReadReply();
        // Must be an ASSERT, because the lines below dereference the reply.
        ASSERT_TRUE(reply) << "no reply";
        EXPECT_EQ(StatusOf(*reply), c.status) << *reply;
        EXPECT_NE(BodyOf(*reply).find(c.text), std::string::npos) << *reply;
        // Only refusals have to be plain text; the successful cases return JSON.
        if (c.status >= 400) {
            EXPECT_NE(reply->find("Content-Type: text/plain; charset=utf-8"), std::string::npos) << *reply;
        }
    }
}

// Sends bare request lines with nothing but a Host header, so the status must follow from the
// target, the method or the version alone.
TEST_F(HttpRules, TargetsAndMethodsAreRefusedWithTheirOwnStatus)
{
    session = NewSession("en_US");
    StartPatientServer();
    struct Case {
        std::string line;
        int status;
        std::string field; // a header line the reply must carry, if any
    };
    // A known path with the wrong method gives 405 and an Allow header naming the methods it does
    // take, while an unknown path gives 404. The parenthesis in "G(T" is not a legal character in
    // an HTTP method, so that line is malformed rather than merely unsupported.
    const std::vector<Case> cases {
        { "GET /wapi/" + std::string(9000, 'a') + " HTTP/1.1", 414, "" },
        { "GET /elsewhere HTTP/1.1", 404, "" },
        { "DELETE /wapi/user_keys HTTP/1.1", 405, "Allow: POST\r\n" },
        { "POST /wapi/products/any/favorite_status HTTP/1.1", 405, "Allow: GET, PUT\r\n" },
        { "GET /wapi/user_keys HTTP/2.0", 400, "" },
        { "G(T /wapi/user_keys HTTP/1.1", 400, "" },
    };
    for (const auto& [line, status, field] : cases) {
        // Cut to 40 characters, as the first case's line is over 9000 long and would flood the
        // trace.
        SCOPED_TRACE(line.substr(0, 40));
        RawConnection connection(server->Port());
        ASSERT_TRUE(connection.Send(line + "\r\nHost: 127.0.0.1\r\n\r\n"));
        const auto reply = connection.ReadReply();
        ASSERT_TRUE(reply) << "no reply";
        EXPECT_EQ(StatusOf(*reply), status) << *reply;
        EXPECT_FALSE(BodyOf(*reply).empty());
        if (!field.empty()) {
            EXPECT_NE(reply->find(field), std::string::npos) << *reply;
        }
    }
}

// Checks the order of the 100-continue exchange: head, interim reply, body, final reply.
TEST_F(HttpRules, AnExpectedContinueIsGrantedBeforeTheBody)
{
    StartPatientServer();
    RawConnection connection(server->Port());
    const std::string body = R"({"device_id":"continue"})";
    ASSERT_TRUE(connection.Send("POST /wapi/user_keys HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                "application/json\r\nExpect: 100-continue\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n"));
    // The body is deliberately held back until this reply arrives. A server that waited for the
    // body first would leave both sides waiting, and no interim reply would be read.
    const auto interim = connection.ReadReply();
    ASSERT_TRUE(interim);
    EXPECT_EQ(StatusOf(*interim), 100);
    ASSERT_TRUE(connection.Send(body));
    const auto reply = connection.ReadReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(StatusOf(*reply), 200) << *reply;
}

// Slow and idle clients hold a connection each, never a worker, and are cut
// off by their deadlines while a normal request is answered.
TEST_F(HttpRules, SlowHeadsSlowBodiesAndIdleConnectionsTimeOutWhileOthersAreAnswered)
{
    // With a single worker, one slow client that occupied it would be enough to keep the normal
    // request waiting, so the later reply shows that none does.
    HttpServerConfig config;
    config.workerThreads = 1;
    config.headTimeout = 1s;
    config.bodyGrace = 1s;
    config.minBodyBytesPerSecond = 1000;
    config.keepAliveTimeout = 1s;
    StartServer(config);

    // Held by pointer, so the vector can grow without moving or copying an open connection.
    std::vector<std::unique_ptr<RawConnection>> slowHeads;
    for (int i = 0; i < 16; ++i) {
        slowHeads.push_back(std::make_unique<RawConnection>(server->Port()));
        // The blank line that would end the head is left out, so the server has to keep waiting
        // for more.
        ASSERT_TRUE(slowHeads.back()->Send("GET /wapi/user_keys HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    RawConnection slowBody(server->Port());
    // The chunk size is hexadecimal: "100" announces 256 bytes. The loop below sends at most 50,
    // so the body can never be completed by the trickle.
    ASSERT_TRUE(slowBody.Send("POST /wapi/user_keys HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                              "application/json\r\nTransfer-Encoding: chunked\r\n\r\n100\r\n"));
    // Sends nothing at all, unlike the slow heads, which stop partway.
    RawConnection idle(server->Port());

    // Connected last, behind 16 slow heads, one slow body and one idle connection that are all
    // still open.
    RawConnection normal(server->Port());
    const std::string body = R"({"device_id":"ok"})";
    ASSERT_TRUE(normal.Send("POST /wapi/user_keys HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                            "application/json\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body));
    const auto reply = normal.ReadReply(5s);
    ASSERT_TRUE(reply) << "a normal request waited behind slow clients";
    EXPECT_EQ(StatusOf(*reply), 200) << *reply;

    // Trickle a byte each 200 ms: per-byte time-outs would never fire.
    bool headCut = false;
    bool bodyCut = false;
    // While both connections are open a round takes about 200 ms, 100 ms in each ClosedByServer,
    // so 50 rounds give the one-second deadlines roughly ten seconds to fire.
    for (int round = 0; round < 50 && !(headCut && bodyCut); ++round) {
        // Either sign counts as a cut: a failed send or a close seen by the client. The short
        // circuit stops sending once the cut is recorded.
        headCut = headCut || !slowHeads.front()->Send("X") || slowHeads.front()->ClosedByServer(100ms);
        bodyCut = bodyCut || !slowBody.Send("b") || slowBody.ClosedByServer(100ms);
    }
    EXPECT_TRUE(headCut);
    EXPECT_TRUE(bodyCut);
    EXPECT_TRUE(idle.ClosedByServer(5s));
    // This connection was served properly and then left alone, so its close comes from
    // keepAliveTimeout and not from a head or body deadline.
    EXPECT_TRUE(normal.ClosedByServer(5s)) << "the keep-alive limit";
}

// Fills the cap of two, expects the third connection to be refused, then frees a place and expects
// it to be given out again.
TEST_F(HttpRules, ConnectionsBeyondTheCapPerAddressGet503WithRetryAfter)
{
    HttpServerConfig config;
    config.maxConnectionsPerAddress = 2;
    config.retryAfter = 7s;
    StartServer(config);
    // Held by pointer so that it can be closed in the middle of the test, while second stays open.
    auto first = std::make_unique<RawConnection>(server->Port());
    RawConnection second(server->Port());
    ASSERT_TRUE(second.Send("GET /elsewhere HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    ASSERT_TRUE(second.ReadReply()); // both are admitted once this one is answered

    // Sends no request: the refusal must come on connecting, before any head is read.
    RawConnection third(server->Port());
    const auto refused = third.ReadReply();
    ASSERT_TRUE(refused);
    EXPECT_EQ(StatusOf(*refused), 503);
    EXPECT_NE(refused->find("Retry-After: 7"), std::string::npos) << *refused;
    EXPECT_EQ(BodyOf(*refused), "Too many connections; try again later");

    // Closes the first connection, leaving one of the two places taken.
    first.reset();
    bool admitted = false;
    // The server may notice the close a little later, so an early 503 is not a failure. A 404 for
    // the unknown path proves admission, because the request was then read and routed.
    for (int attempt = 0; attempt < 50 && !admitted; ++attempt) {
        RawConnection again(server->Port());
        again.Send("GET /elsewhere HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        const auto answer = again.ReadReply();
        admitted = answer && StatusOf(*answer) == 404;
        if (!admitted)
            std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(admitted) << "a closed connection gives its place back";
}

// TLS 1.2 only with forward-secret AEAD suites; TLS 1.3; nothing older.
TEST_F(HttpRules, TlsRefusesSuitesWithoutForwardSecrecy)
{
    // The suites below authenticate with RSA, so the handshakes expected to succeed need an RSA
    // key here.
    const auto files = GenerateSelfSignedCertificate(directory->Path() / "tls");
    HttpServerConfig config;
    config.tlsCertificateFile = files.certificate.string();
    config.tlsPrivateKeyFile = files.privateKey.string();
    StartServer(config);

    // A null ciphers pointer keeps the library's defaults; SSL_CTX_set_cipher_list governs TLS 1.2
    // and older, not the TLS 1.3 suites.
    struct Suite {
        int version;
        const char* ciphers;
        bool accepted;
    };
    // "@SECLEVEL=0" lowers the client's own security level so that it is willing to offer TLS 1.1;
    // otherwise the client's library could fail the handshake before the server had its say.
    const std::vector<Suite> suites {
        { TLS1_3_VERSION, nullptr, true },
        { TLS1_2_VERSION, "ECDHE-RSA-AES128-GCM-SHA256", true },
        { TLS1_2_VERSION, "ECDHE-RSA-AES256-GCM-SHA384", true },
        { TLS1_2_VERSION, "ECDHE-RSA-CHACHA20-POLY1305", true },
        { TLS1_2_VERSION, "AES128-GCM-SHA256", false }, // RSA key exchange
        { TLS1_2_VERSION, "AES256-SHA256", false },
        { TLS1_2_VERSION, "ECDHE-RSA-AES128-SHA256", false }, // CBC
        { TLS1_2_VERSION, "DHE-RSA-AES128-GCM-SHA256", false },
        { TLS1_1_VERSION, "ALL:@SECLEVEL=0", false },
    };
    for (const auto& suite : suites) {
        SCOPED_TRACE(suite.ciphers ? suite.ciphers : "TLS 1.3");
        SSL_CTX* context = SSL_CTX_new(TLS_client_method());
        // Equal minimum and maximum pin the client to one version, so it cannot negotiate a
        // different one and hide a refusal.
        SSL_CTX_set_min_proto_version(context, suite.version);
        SSL_CTX_set_max_proto_version(context, suite.version);
        if (suite.ciphers && SSL_CTX_set_cipher_list(context, suite.ciphers) != 1) {
            // Some OpenSSL builds drop a weak suite altogether (finite-field
            // DHE goes first); a server on the same library cannot agree to it.
            EXPECT_FALSE(suite.accepted);
            SSL_CTX_free(context);
            continue;
        }
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(server->Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        SSL* tls = SSL_new(context);
        SSL_set_fd(tls, socket);
        // SSL_connect returns 1 only for a completed handshake. The client does not verify
        // certificates by default, so the self-signed one is no reason for failure.
        EXPECT_EQ(SSL_connect(tls) == 1, suite.accepted);
        // SSL_set_fd leaves the socket with the caller, so freeing the SSL object does not close
        // it and the close has to follow separately.
        SSL_free(tls);
        ::close(socket);
        SSL_CTX_free(context);
    }
}

} // namespace
} // namespace service::testing
