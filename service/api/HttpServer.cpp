#include "service/api/HttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <stdexcept>

namespace service {

namespace {

// Room for the multipart framing around the largest audio chunk.
constexpr std::size_t multipartOverheadBytes = 64 * 1024;

// httplib matches routes against the decoded path; this pattern takes every
// path (including decoded line breaks) so that our own router decides.
const char* const anyPath = R"([\s\S]*)";

Request ToServiceRequest(const httplib::Request& from, bool secure)
{
    Request request;
    request.method = from.method;
    request.SetTarget(from.target);
    for (const auto& [name, value] : from.headers)
        request.headers.Set(name, value);
    request.body = from.body;
    for (const auto& [field, part] : from.files)
        request.files.push_back(FilePart { field, part.filename, part.content_type, part.content });
    request.clientAddress = from.remote_addr;
    request.secure = secure;
    return request;
}

} // namespace

HttpServer::HttpServer(Service& service, HttpServerConfig config)
    : _handler([&service](const Request& request) { return service.Handle(request); })
    , _service(&service)
    , _config(std::move(config))
{
    const auto& caps = service.Config();
    _config.maxPayloadBytes
        = std::max(caps.maxJsonBodyBytes, caps.maxAudioChunkBytes) + multipartOverheadBytes;
}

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

std::string HttpServer::Origin() const
{
    return std::string(Secure() ? "https://" : "http://") + _config.host + ":" + std::to_string(_port);
}

void HttpServer::Start()
{
    if (_server)
        throw std::runtime_error("server already started");
    if (_config.tlsCertificateFile.empty() != _config.tlsPrivateKeyFile.empty())
        throw std::runtime_error("HTTPS needs both a certificate and a private key");

    if (Secure()) {
        auto secureServer = std::make_unique<httplib::SSLServer>(
            _config.tlsCertificateFile.c_str(), _config.tlsPrivateKeyFile.c_str());
        if (!secureServer->is_valid())
            throw std::runtime_error("cannot load the TLS certificate " + _config.tlsCertificateFile
                + " with its key " + _config.tlsPrivateKeyFile);
        _server = std::move(secureServer);
    } else {
        _server = std::make_unique<httplib::Server>();
    }

    const std::size_t workers = std::max<std::size_t>(1, _config.workerThreads);
    _server->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    _server->set_payload_max_length(_config.maxPayloadBytes);
    _server->set_read_timeout(_config.readTimeout);
    _server->set_write_timeout(_config.writeTimeout);
    _server->set_keep_alive_timeout(_config.keepAliveTimeout.count());
    // Small JSON replies: waiting to coalesce them only adds delayed-ACK stalls.
    _server->set_tcp_nodelay(true);
    // httplib's default also sets SO_REUSEPORT, which would let a second service
    // share a port already in use and split its connections; refuse that instead.
    _server->set_socket_options([](int socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    InstallRoutes();

    if (_config.port == 0) {
        _port = _server->bind_to_any_port(_config.host);
        if (_port <= 0) {
            _server.reset();
            throw std::runtime_error("cannot bind a free port on " + _config.host);
        }
    } else {
        if (!_server->bind_to_port(_config.host, _config.port)) {
            _server.reset();
            throw std::runtime_error("cannot listen on " + _config.host + ":" + std::to_string(_config.port));
        }
        _port = _config.port;
    }
    if (_service)
        _service->SetDefaultOrigin(Origin());
    _listenerDone = false;
    _listener = std::thread([this, server = _server.get()] {
        server->listen_after_bind();
        _listenerDone = true;
    });
    // httplib's stop() does nothing until its accept loop runs; a Stop() that came
    // earlier would leave the loop waiting for ever.
    while (!_server->is_running() && !_listenerDone)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpServer::Stop()
{
    if (!_server)
        return;
    _server->stop();
    if (_listener.joinable())
        _listener.join();
    _server.reset();
}

void HttpServer::InstallRoutes()
{
    const bool secure = Secure();
    auto handler = [this, secure](const httplib::Request& from, httplib::Response& to) {
        const Response response = _handler(ToServiceRequest(from, secure));
        to.status = response.status;
        to.set_content(response.body, response.contentType.c_str());
    };
    _server->Get(anyPath, handler);
    _server->Post(anyPath, handler);
    _server->Put(anyPath, handler);
    _server->Delete(anyPath, handler);
    _server->Patch(anyPath, handler);

    // Failures httplib answers itself (oversized payloads, malformed requests)
    // still get a text that says what went wrong.
    _server->set_error_handler([](const httplib::Request&, httplib::Response& to) {
        if (!to.body.empty())
            return;
        if (to.status == 413)
            to.set_content("Request body too large", "text/plain; charset=utf-8");
        else
            to.set_content("HTTP error " + std::to_string(to.status), "text/plain; charset=utf-8");
    });
}

} // namespace service
