/*
 * Listens on one address and port, reads HTTP/1 requests over plain TCP or TLS and answers with
 * what the handler returns. Start builds an Engine, which accepts connections, counts them per
 * peer address and gives each admitted one a Session. A Session goes round in a circle on its own
 * strand: first bytes, head, body, handler, reply, next request. The handler runs on a separate
 * worker pool, so a slow one doesn't hold up the event threads. The engine's mutex guards the
 * counts, the closers and the stopping flag, through which Stop closes reading sessions and waits
 * for the rest.
 */
#include "service/api/HttpServer.h"

#include "service/api/ForwardedFor.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace service {

namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;
using error_code = boost::system::error_code;
using SteadyClock = std::chrono::steady_clock;

// Enough to notice that a request has begun; the bytes stay in the buffer for the header read.
constexpr std::size_t firstReadBytes = 1024;
// A refused client gets this long to take its 503 or error reply.
constexpr std::chrono::seconds refusalWriteTimeout { 2 };
// The longest Stop waits for connections to drain before it ends the event loop.
constexpr std::chrono::seconds stopGrace { 30 };

// Forward secrecy with an AEAD cipher only; TLS 1.3's own suites all qualify.
constexpr const char* tls12Ciphers = "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                                     "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                                     "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

using Parser = http::request_parser<http::string_body>;
// The largest body a request of this Content-Type may carry.
using BodyCap = std::function<std::size_t(std::string_view contentType)>;
using Reply = http::response<http::string_body>;

// Beast of this Boost speaks boost::string_view.
std::string_view View(boost::beast::string_view text)
{
    return { text.data(), text.size() };
}

Response ErrorReply(int status, std::string text)
{
    return Response::Text(status, std::move(text));
}

// What a parse failure tells the client, in the API's own words.
Response ParseFailure(const error_code& error, const HttpServerConfig& config)
{
    if (error == http::error::body_limit)
        return ErrorReply(
            413, "Request body too large (limit " + std::to_string(config.maxPayloadBytes) + " bytes)");
    if (error == http::error::header_limit || error == http::error::buffer_overflow)
        return ErrorReply(431,
            "Request head too large (limit " + std::to_string(config.maxTargetBytes + config.maxHeaderBytes)
                + " bytes)");
    if (error == http::error::bad_content_length)
        return ErrorReply(400, "Invalid or repeated Content-Length header");
    if (error == http::error::bad_transfer_encoding)
        return ErrorReply(
            400, "Transfer-Encoding other than chunked, or Transfer-Encoding with Content-Length");
    if (error == http::error::bad_chunk || error == http::error::bad_chunk_extension)
        return ErrorReply(400, "Malformed chunked body");
    if (error == http::error::bad_method || error == http::error::bad_target
        || error == http::error::bad_version)
        return ErrorReply(400, "Malformed request line");
    if (error == http::error::bad_field || error == http::error::bad_value
        || error == http::error::bad_line_ending)
        return ErrorReply(400, "Malformed header field");
    return ErrorReply(400, "Malformed request: " + error.message());
}

// The checks RFC 9112 leaves to the server once the head is in.
std::optional<Response> HeadFailure(const Parser& parser, std::size_t bodyCap, const HttpServerConfig& config)
{
    const auto& head = parser.get();
    // The parser's own limit covers target and fields together, so each share is measured here;
    // otherwise a long target could use the room that small headers leave.
    if (head.target().size() > config.maxTargetBytes)
        return ErrorReply(
            414, "Request target too long (limit " + std::to_string(config.maxTargetBytes) + " bytes)");
    std::size_t headerBytes = 0;
    std::size_t contentLengths = 0;
    for (const auto& field : head) {
        // Counts names and values only, not the colons, spaces and line ends around them.
        headerBytes += field.name_string().size() + field.value().size();
        if (field.name() == http::field::content_length)
            ++contentLengths;
    }
    if (headerBytes > config.maxHeaderBytes)
        return ErrorReply(431,
            "Request header fields too large (limit " + std::to_string(config.maxHeaderBytes) + " bytes)");
    // Equal repeats are as ambiguous to a proxy in front as different ones.
    if (contentLengths > 1)
        return ErrorReply(400, "Invalid or repeated Content-Length header");
    if (head.version() != 11 && head.version() != 10)
        return ErrorReply(400, "Unsupported HTTP version");
    const bool hasLength = head.find(http::field::content_length) != head.end();
    const auto encoding = head.find(http::field::transfer_encoding);
    if (encoding != head.end()) {
        if (hasLength)
            return ErrorReply(400, "Both Content-Length and Transfer-Encoding: a request may have only one");
        // The whole value must be "chunked", in any case; a list such as "gzip, chunked" is
        // refused as well.
        if (!boost::beast::iequals(encoding->value(), "chunked"))
            return ErrorReply(400, "Unsupported Transfer-Encoding (only chunked is accepted)");
    }
    // A declared length is refused here, before the body is read. A chunked body declares none and
    // is held to the cap by the parser as it arrives.
    if (hasLength) {
        const auto length = parser.content_length();
        if (length && *length > bodyCap)
            return ErrorReply(413, "Request body too large (limit " + std::to_string(bodyCap) + " bytes)");
    }
    return std::nullopt;
}

// A 1.0 client doesn't know interim replies, so its Expect is ignored.
bool ExpectsContinue(const Parser::value_type& head)
{
    const auto expect = head[http::field::expect];
    return head.version() >= 11 && expect.size() == 12 && boost::beast::iequals(expect, "100-continue");
}

Request ToServiceRequest(
    Parser::value_type&& from, const std::string& peer, bool secure, const ForwardedFor& forwarded)
{
    Request request;
    request.method = std::string(View(from.method_string()));
    request.SetTarget(View(from.target()));
    // Headers "A" and "B, C" become "A,B, C", which keeps the entry of the nearest proxy at the
    // right end, where ClientAddress starts.
    std::optional<std::string> forwardedFor;
    for (const auto& field : from) {
        request.headers.Set(std::string(View(field.name_string())), std::string(View(field.value())));
        // Several headers make one list, in order.
        if (boost::beast::iequals(field.name_string(), "X-Forwarded-For"))
            forwardedFor = forwardedFor ? *forwardedFor + "," + std::string(View(field.value()))
                                        : std::string(View(field.value()));
    }
    request.body = std::move(from.body());
    request.clientAddress = forwarded.ClientAddress(peer, forwardedFor);
    request.secure = secure;
    return request;
}

// The order matters: keep_alive writes the Connection field to suit the version set before it, and
// prepare_payload takes Content-Length from the finished body. `set` replaces, so of two headers
// with one name the last is sent, and a Content-Type among them wins over contentType.
Reply ToReply(const Response& response, unsigned version, bool keepAlive)
{
    Reply reply;
    reply.version(version);
    reply.result(static_cast<unsigned>(response.status));
    reply.set(http::field::content_type, response.contentType);
    for (const auto& [name, value] : response.headers.All())
        reply.set(name, value);
    reply.body() = response.body;
    reply.keep_alive(keepAlive);
    reply.prepare_payload();
    return reply;
}

} // namespace

// Connections and their counts per client address, shared by the acceptor and
// every session.
struct HttpServer::Engine {
    // Filled in before the threads start and not changed afterwards, so sessions read it without
    // the lock.
    HttpServerConfig config;
    ForwardedFor forwarded { {} };
    Handler handler;
    BodyCap bodyCap;

    // Declared before the event loop: sessions it still holds when it is
    // destroyed leave through these.
    std::mutex mutex;
    std::condition_variable drained;
    std::size_t connections { 0 };
    // Holds no entry at 0: Admit and Leave erase those, so the map can't outgrow the open
    // connections.
    std::map<std::string, std::size_t> perAddress;
    // Keyed by the session's own address in memory. A closer holds a weak pointer, so an entry
    // doesn't keep its session alive.
    std::map<void*, std::function<void()>> closers; // sessions not inside the handler
    bool stopping { false };

    // Empty for plain HTTP; Accept chooses the session's stream type by it.
    std::optional<ssl::context> tls;
    net::io_context events;
    tcp::acceptor acceptor { events };
    // Replies computed on the workers come back to the event loop, which must
    // not run out of work and return while one is on its way.
    net::executor_work_guard<net::io_context::executor_type> keepRunning { events.get_executor() };
    std::unique_ptr<net::thread_pool> workers;
    std::vector<std::thread> eventThreads;

    // False when a limit is reached; the caller refuses the connection.
    bool Admit(const std::string& address)
    {
        // With a limit of 2 per address, a third connection finds 2 >= 2 and is refused. A success
        // must be matched by one Leave, which the Session's destructor makes.
        std::lock_guard lock(mutex);
        if (stopping || connections >= config.maxConnections
            || perAddress[address] >= config.maxConnectionsPerAddress) {
            // Looking an unknown address up with [] has just made an entry of 0; left there,
            // refused addresses would pile up.
            if (perAddress[address] == 0)
                perAddress.erase(address);
            return false;
        }
        ++connections;
        ++perAddress[address];
        return true;
    }

    void Leave(const std::string& address)
    {
        std::lock_guard lock(mutex);
        --connections;
        if (--perAddress[address] == 0)
            perAddress.erase(address);
        drained.notify_all();
    }

    void Accept();
    void Refuse(tcp::socket socket);
};

namespace {

// One connection, plain or TLS according to Stream. No container owns it: the shared pointers
// captured by its pending reads, writes and worker jobs keep it alive, and it is destroyed when
// the last of them goes. A new operation must therefore capture `self`, while the timer and the
// closers hold weak pointers so that they don't prolong its life.
template <class Stream> class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    template <class... StreamArgs>
    Session(HttpServer::Engine& engine, std::string address, StreamArgs&&... args)
        : _engine(engine)
        , _address(std::move(address))
        , _stream(std::forward<StreamArgs>(args)...)
        , _timer(_stream.get_executor())
    {
    }

    // Counted out only here, not in Close, so a connection whose request is still in the handler
    // keeps Stop waiting. The engine must outlive its sessions.
    ~Session() { _engine.Leave(_address); }

    // Call once, on an object already held by a shared_ptr, since shared_from_this needs an owner.
    // A TLS handshake has to finish within the head timeout; the first request then gets a fresh
    // one.
    void Run()
    {
        if constexpr (std::is_same_v<Stream, tcp::socket>) {
            ReadFirst(_engine.config.headTimeout);
        } else {
            Deadline(_engine.config.headTimeout);
            _stream.async_handshake(
                ssl::stream_base::server, [self = this->shared_from_this()](const error_code& error) {
                    if (error)
                        return self->Close();
                    self->ReadFirst(self->_engine.config.headTimeout);
                });
        }
    }

private:
    tcp::socket& Socket()
    {
        if constexpr (std::is_same_v<Stream, tcp::socket>)
            return _stream;
        else
            return _stream.next_layer();
    }

    // Closes the connection when `limit` passes before Deadline is called again.
    void Deadline(SteadyClock::duration limit) { DeadlineAt(SteadyClock::now() + limit); }

    void DeadlineAt(SteadyClock::time_point at)
    {
        // Setting a new expiry cancels the wait already pending, whose handler gets an error and
        // returns. So one deadline counts at a time, the latest.
        _timer.expires_at(at);
        _timer.async_wait([weak = this->weak_from_this()](const error_code& error) {
            if (error)
                return;
            if (auto self = weak.lock()) {
                error_code ignored;
                // Closing the socket makes the pending read or write fail, and that operation's
                // handler then ends the session through Close.
                self->Socket().shutdown(tcp::socket::shutdown_both, ignored);
                self->Socket().close(ignored);
            }
        });
    }

    // While it reads, the connection may be closed by Stop; inside the
    // handler and while it answers, it is left to finish.
    void SetClosable(bool closable)
    {
        std::lock_guard lock(_engine.mutex);
        if (!closable) {
            _engine.closers.erase(this);
            return;
        }
        // Stop has already gone through the closers, so one added now would not be called; the
        // session closes itself instead. It posts Close rather than calling it, because Close
        // locks the mutex held here.
        if (_engine.stopping) {
            net::post(_stream.get_executor(), [self = this->shared_from_this()] { self->Close(); });
            return;
        }
        // Stop calls this from its own thread with the mutex held. Posting moves Close to the
        // session's strand, where it can take the mutex and touch the socket without racing other
        // handlers.
        _engine.closers[this] = [weak = this->weak_from_this(), executor = _stream.get_executor()] {
            net::post(executor, [weak] {
                if (auto self = weak.lock())
                    self->Close();
            });
        };
    }

    // Waits for the first bytes of the next request: the idle limit, and the
    // head limit from then on.
    void ReadFirst(SteadyClock::duration idleLimit)
    {
        // A parser serves one message only, so each request gets a new one.
        _parser.emplace();
        _parser->header_limit(
            static_cast<std::uint32_t>(_engine.config.maxTargetBytes + _engine.config.maxHeaderBytes));
        // The Content-Type isn't known yet, so the largest limit applies until ReadHead sets the
        // one for this type.
        _parser->body_limit(_engine.config.maxPayloadBytes);
        SetClosable(true);
        // A client may send its next request without waiting for the reply, and those bytes came
        // in with the last read. Waiting on the socket here could mean waiting for something
        // already received.
        if (_buffer.size() > 0)
            return ReadHead();
        Deadline(idleLimit);
        _stream.async_read_some(_buffer.prepare(firstReadBytes),
            [self = this->shared_from_this()](const error_code& error, std::size_t bytes) {
                if (error)
                    return self->Close();
                self->_buffer.commit(bytes);
                self->ReadHead();
            });
    }

    void ReadHead()
    {
        // Set once for the whole head, not for each read, so sending it byte by byte gains no
        // time.
        Deadline(_engine.config.headTimeout);
        http::async_read_header(_stream, _buffer, *_parser,
            [self = this->shared_from_this()](const error_code& error, std::size_t) {
                // The client has gone or the deadline has closed the socket, so nobody is left to
                // read an error reply.
                if (error == http::error::end_of_stream || error == net::error::operation_aborted
                    || error == net::error::connection_reset || error == net::error::eof)
                    return self->Close();
                if (error)
                    return self->Refuse(ParseFailure(error, self->_engine.config));
                const auto& head = self->_parser->get();
                const std::size_t cap = self->_engine.bodyCap(View(head[http::field::content_type]));
                if (auto failure = HeadFailure(*self->_parser, cap, self->_engine.config))
                    return self->Refuse(std::move(*failure));
                // From here the parser stops a chunked body as soon as it passes the cap for its
                // type.
                self->_parser->body_limit(cap);
                self->StartBody();
            });
    }

    void StartBody()
    {
        _bodyStart = SteadyClock::now();
        // A request without a body, such as a plain GET, is complete with its head.
        if (_parser->is_done())
            return Dispatch();
        if (ExpectsContinue(_parser->get())) {
            // Shared with the write's handler, because the message must stay alive until the write
            // has finished.
            auto interim = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
            Deadline(_engine.config.writeTimeout);
            http::async_write(_stream, *interim,
                [self = this->shared_from_this(), interim](const error_code& error, std::size_t) {
                    if (error)
                        return self->Close();
                    self->ReadBody();
                });
            return;
        }
        ReadBody();
    }

    // The body's deadline moves on with what has arrived: a client that keeps
    // up the minimum rate is never cut off, a trickle is.
    void ReadBody()
    {
        const auto& config = _engine.config;
        // At a minimum of 1000 bytes per second, 5000 bytes received put the deadline 5 s beyond
        // the start plus the grace. The max keeps a configured 0 from dividing by zero.
        const auto earned = std::chrono::duration_cast<SteadyClock::duration>(
            std::chrono::duration<double>(static_cast<double>(_bodyBytes)
                / static_cast<double>(std::max<std::size_t>(1, config.minBodyBytesPerSecond))));
        DeadlineAt(_bodyStart + config.bodyGrace + earned);
        http::async_read_some(_stream, _buffer, *_parser,
            [self = this->shared_from_this()](const error_code& error, std::size_t bytes) {
                self->_bodyBytes += bytes;
                if (error == net::error::operation_aborted || error == net::error::eof
                    || error == http::error::end_of_stream || error == net::error::connection_reset)
                    return self->Close();
                // The client closed in the middle of the body.
                if (error == http::error::partial_message)
                    return self->Close();
                if (error)
                    return self->Refuse(ParseFailure(error, self->_engine.config));
                if (self->_parser->is_done())
                    return self->Dispatch();
                self->ReadBody();
            });
    }

    void Dispatch()
    {
        // From here Stop no longer closes this session but waits for its reply.
        SetClosable(false);
        // No deadline runs while the handler works; Write sets the next one.
        _timer.cancel();
        auto head = _parser->release();
        // Version and keep-alive are taken now because the head is moved away just below, while
        // the reply needs both later.
        _version = head.version();
        _keepAlive = head.keep_alive();
        auto request = std::make_shared<Request>(
            ToServiceRequest(std::move(head), _address, Secure(), _engine.forwarded));
        _bodyBytes = 0;
        // The worker leaves the session's stream and timer alone; the response is posted back to
        // the strand, which alone uses them. `self` keeps the session alive meanwhile.
        net::post(*_engine.workers, [self = this->shared_from_this(), request] {
            Response response;
            // An exception leaving a pool thread would end the process. The client gets a fixed
            // text that says nothing of the cause.
            try {
                response = self->_engine.handler(*request);
            } catch (const std::exception&) {
                response = ErrorReply(500, "Internal service error");
            }
            net::post(self->_stream.get_executor(), [self, response = std::move(response)]() mutable {
                bool stopping = false;
                {
                    // Read after the handler has returned, so a Stop that came while it ran still
                    // ends the connection with this reply.
                    std::lock_guard lock(self->_engine.mutex);
                    stopping = self->_engine.stopping;
                }
                self->Write(std::move(response), self->_keepAlive && !stopping);
            });
        });
    }

    void Refuse(Response response)
    {
        // The head may not have parsed, and _version could still be that of the previous request.
        // The connection ends after the reply, since unread bytes of the refused request could be
        // taken for the start of another.
        _version = 11;
        _lingering = true;
        Write(std::move(response), false);
    }

    // After an error the client may still be sending; closing on unread bytes
    // would reset the connection and could destroy the reply before the client
    // reads it. So stop sending, drain for a moment, then close.
    void Linger()
    {
        error_code ignored;
        Socket().shutdown(tcp::socket::shutdown_send, ignored);
        // One deadline for the whole drain: a client that goes on sending is cut off after 2 s all
        // the same.
        Deadline(refusalWriteTimeout);
        DrainRest();
    }

    void DrainRest()
    {
        // Reads below TLS, as the bytes are thrown away and need no decrypting.
        Socket().async_read_some(
            net::buffer(_drain), [self = this->shared_from_this()](const error_code& error, std::size_t) {
                // The client's end of stream and the close by the deadline both arrive as errors
                // and end the loop.
                if (error)
                    return self->Close();
                self->DrainRest();
            });
    }

    void Write(Response response, bool keepAlive)
    {
        auto reply = std::make_shared<Reply>(ToReply(response, _version, keepAlive));
        Deadline(keepAlive
                ? _engine.config.writeTimeout
                : std::min<SteadyClock::duration>(_engine.config.writeTimeout, refusalWriteTimeout));
        http::async_write(_stream, *reply,
            [self = this->shared_from_this(), reply, keepAlive](const error_code& error, std::size_t) {
                // Must come before the keep-alive test: Refuse writes with keepAlive false, which
                // would close at once and skip the drain.
                if (!error && self->_lingering)
                    return self->Linger();
                if (error || !keepAlive)
                    return self->Close();
                // The wait for a further request is bounded by the keep-alive timeout instead of
                // the head timeout.
                self->ReadFirst(self->_engine.config.keepAliveTimeout);
            });
    }

    // May run more than once for a session, since errors are ignored and erasing an absent closer
    // does nothing. It doesn't destroy the session; the operations it aborts let go of their
    // pointers, and the last one does.
    void Close()
    {
        _timer.cancel();
        error_code ignored;
        if constexpr (!std::is_same_v<Stream, tcp::socket>) {
            // No TLS close_notify round trip: the peer may be the slow client we
            // are getting rid of.
            SSL_set_quiet_shutdown(_stream.native_handle(), 1);
        }
        Socket().shutdown(tcp::socket::shutdown_both, ignored);
        Socket().close(ignored);
        std::lock_guard lock(_engine.mutex);
        _engine.closers.erase(this);
    }

    static constexpr bool Secure() { return !std::is_same_v<Stream, tcp::socket>; }

    HttpServer::Engine& _engine;
    // The socket peer's address exactly as Admit counted it, because Leave looks it up by the same
    // text. A forwarded address goes into the Request only.
    std::string _address;
    Stream _stream;
    net::steady_timer _timer;
    // Outlives the single request: it may already hold the start of the next one.
    boost::beast::flat_buffer _buffer;
    std::optional<Parser> _parser;
    SteadyClock::time_point _bodyStart;
    // Set back to 0 in Dispatch, so one request's bytes don't earn time for the next.
    std::size_t _bodyBytes { 0 };
    unsigned _version { 11 };
    bool _keepAlive { false };
    bool _lingering { false };
    std::array<char, 4096> _drain {};
};

} // namespace

void HttpServer::Engine::Accept()
{
    // Several threads run the event loop; a strand per connection keeps the handlers of one
    // session from running at the same time.
    acceptor.async_accept(net::make_strand(events), [this](const error_code& error, tcp::socket socket) {
        // Stop has closed the acceptor: returning without another Accept ends the chain.
        if (error == net::error::operation_aborted || !acceptor.is_open())
            return;
        if (!error) {
            error_code addressError;
            const auto endpoint = socket.remote_endpoint(addressError);
            // A peer that has already gone has no address to read; such connections are counted
            // together under the empty text.
            const std::string address = addressError ? std::string() : endpoint.address().to_string();
            if (!Admit(address)) {
                Refuse(std::move(socket));
            } else {
                // The result is ignored, since the connection also works without the option.
                socket.set_option(tcp::no_delay(true), addressError);
                if (tls)
                    std::make_shared<Session<ssl::stream<tcp::socket>>>(
                        *this, address, std::move(socket), *tls)
                        ->Run();
                else
                    std::make_shared<Session<tcp::socket>>(*this, address, std::move(socket))->Run();
            }
        }
        // Also reached after a failed accept, so one bad connection doesn't end the listening.
        Accept();
    });
}

// Full: a short plain reply, without reading what the client sends. Over TLS
// the client cannot read it, but the connection still ends at once.
void HttpServer::Engine::Refuse(tcp::socket socket)
{
    // This connection was not admitted, so it has no Session and must not be counted out with
    // Leave.
    auto response = ErrorReply(503, "Too many connections; try again later");
    response.headers.Set("Retry-After", std::to_string(config.retryAfter.count()));
    auto reply = std::make_shared<Reply>(ToReply(response, 11, false));
    auto connection = std::make_shared<tcp::socket>(std::move(socket));
    auto timer = std::make_shared<net::steady_timer>(connection->get_executor(), refusalWriteTimeout);
    // Bounds the write below: if the client doesn't take the reply in time, the close makes the
    // write fail and its handler lets go of the socket.
    timer->async_wait([connection](const error_code& error) {
        if (!error) {
            error_code ignored;
            connection->close(ignored);
        }
    });
    if (tls) {
        error_code ignored;
        connection->close(ignored);
        // The waiting timer handler holds the socket object; cancelling releases it now rather
        // than after the timeout.
        timer->cancel();
        return;
    }
    http::async_write(*connection, *reply, [connection, reply, timer](const error_code&, std::size_t) {
        timer->cancel();
        error_code ignored;
        connection->shutdown(tcp::socket::shutdown_both, ignored);
        connection->close(ignored);
    });
}

// The lambdas keep a reference, so the service must outlive this server.
HttpServer::HttpServer(Service& service, HttpServerConfig config)
    : _handler([&service](const Request& request) { return service.Handle(request); })
    , _bodyCap([&service](std::string_view contentType) { return service.BodyCap(contentType); })
    , _service(&service)
    , _config(std::move(config))
{
    // Replaces the configured value. ReadFirst gives the parser this limit before the Content-Type
    // is known, so it has to be the larger of the two caps or an allowed upload could be refused
    // early.
    _config.maxPayloadBytes = std::max(service.BodyCap("multipart/form-data"), service.BodyCap(""));
}

// Without a service there are no caps by type: Start applies maxPayloadBytes to every Content-Type
// and sets no default origin.
HttpServer::HttpServer(Handler handler, HttpServerConfig config)
    : _handler(std::move(handler))
    , _config(std::move(config))
{
}

HttpServer::~HttpServer()
{
    Stop();
}

bool HttpServer::Secure() const
{
    return !_config.tlsCertificateFile.empty();
}

// With a configured port of 0 this is right only after Start, which stores the port the system
// chose.
std::string HttpServer::Origin() const
{
    return std::string(Secure() ? "https://" : "http://") + _config.host + ":" + std::to_string(_port);
}

void HttpServer::Start()
{
    if (_engine)
        throw std::runtime_error("server already started");
    if (_config.tlsCertificateFile.empty() != _config.tlsPrivateKeyFile.empty())
        throw std::runtime_error("HTTPS needs both a certificate and a private key");

    // Built in a local and stored in _engine at the very end, so a throw on the way leaves the
    // server unstarted and Start can be called again.
    auto engine = std::make_unique<Engine>();
    engine->config = _config;
    engine->forwarded = ForwardedFor(_config.trustedProxies);
    engine->handler = _handler;
    engine->bodyCap = _bodyCap ? _bodyCap : [cap = _config.maxPayloadBytes](std::string_view) { return cap; };
    if (Secure()) {
        try {
            engine->tls.emplace(ssl::context::tls_server);
            engine->tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2
                | ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1
                | ssl::context::single_dh_use);
            engine->tls->use_certificate_chain_file(_config.tlsCertificateFile);
            engine->tls->use_private_key_file(_config.tlsPrivateKeyFile, ssl::context::pem);
        } catch (const std::exception&) {
            // Takes the place of the TLS library's own message, to name the two files concerned.
            throw std::runtime_error("cannot load the TLS certificate " + _config.tlsCertificateFile
                + " with its key " + _config.tlsPrivateKeyFile);
        }
        SSL_CTX_set_min_proto_version(engine->tls->native_handle(), TLS1_2_VERSION);
        if (SSL_CTX_set_cipher_list(engine->tls->native_handle(), tls12Ciphers) != 1)
            throw std::runtime_error("the TLS library offers none of the forward-secret AEAD suites");
    }

    error_code error;
    const auto address = net::ip::make_address(_config.host, error);
    if (error)
        throw std::runtime_error("cannot listen on " + _config.host + ": not an IP address");
    // Started again after a Stop, it takes back the port it had: its clients
    // know it by that address.
    const int port = _port != 0 ? _port : _config.port;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    auto& acceptor = engine->acceptor;
    // Each step below runs only if those before it succeeded, so the error reported at the end is
    // that of the first failure.
    acceptor.open(endpoint.protocol(), error);
    // Only SO_REUSEADDR: SO_REUSEPORT would let a second service share a port
    // already in use and split its connections.
    if (!error)
        acceptor.set_option(net::socket_base::reuse_address(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(net::socket_base::max_listen_connections, error);
    if (error)
        throw std::runtime_error(
            "cannot listen on " + _config.host + ":" + std::to_string(port) + ": " + error.message());
    // Read back because port 0 lets the system choose; it has to come before Origin is built from
    // it.
    _port = acceptor.local_endpoint().port();
    if (_service)
        _service->SetDefaultOrigin(Origin());

    engine->workers = std::make_unique<net::thread_pool>(std::max<std::size_t>(1, _config.workerThreads));
    // The first accept is set up before any thread runs the loop. Both pools get at least one
    // thread, even when 0 is configured.
    engine->Accept();
    for (std::size_t i = 0; i < std::max<std::size_t>(1, _config.eventThreads); ++i)
        engine->eventThreads.emplace_back([events = &engine->events] { events->run(); });
    // The threads point into the Engine on the heap, which stays where it is when the unique_ptr
    // moves.
    _engine = std::move(engine);
}

// Must not be called from a handler or an event thread, because it joins both pools and would wait
// for itself. A second call finds no engine and returns.
void HttpServer::Stop()
{
    if (!_engine)
        return;
    auto& engine = *_engine;
    // Closing aborts the pending accept, whose handler then doesn't start another.
    net::post(engine.acceptor.get_executor(), [&engine] {
        error_code ignored;
        engine.acceptor.close(ignored);
    });
    {
        std::unique_lock lock(engine.mutex);
        // Set under the same lock as the closers are run: a session that starts reading later sees
        // the flag and closes itself, so none slips between the two.
        engine.stopping = true;
        // Closers only post, so calling them with the mutex held can't deadlock.
        for (auto& [session, close] : engine.closers)
            close();
        engine.closers.clear();
        // Requests in flight finish and are answered; everything else was closed.
        engine.drained.wait_for(lock, stopGrace, [&] { return engine.connections == 0; });
    }
    engine.keepRunning.reset();
    // Needed even with the work guard gone: after the grace period some sessions may still have
    // operations pending, and run would not return for them.
    engine.events.stop();
    for (auto& thread : engine.eventThreads)
        thread.join();
    // Waits without a limit for handlers still running. What they post to the stopped loop is not
    // run but destroyed with the engine, so replies later than the grace period are not sent.
    engine.workers->join();
    _engine.reset();
}

} // namespace service
