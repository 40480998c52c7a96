/*
 * Runs the demo service inside the app's own process. The constructor works in dependency order:
 * the folder, the certificate files in it, the service, and then the server, which is given both
 * the service and the certificate's paths. The destructor stops the server while the service it
 * answers from still exists.
 */
#include "app/EmbeddedService.h"

#include "service/api/HttpServer.h"
#include "service/api/SelfSignedCertificate.h"
#include "service/api/Service.h"

#include "engine/Log.h"

namespace quorin {

EmbeddedService::EmbeddedService(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const service::CertificateFiles certificate = service::GenerateSelfSignedCertificate(folder / "tls");
    m_certificateFile = certificate.certificate;

    service::ServiceConfig config;
    config.databasePath = (folder / "quorin-service.db").string();
    config.dataDirectory = (folder / "data").string();
    config.demo = true;
    config.log = [](std::string_view line) { engine::LogInfo("service: " + std::string(line)); };
    m_service = std::make_unique<service::Service>(std::move(config));

    service::HttpServerConfig server;
    server.host = "127.0.0.1";
    // Port 0 lets the system pick a free one. The real number is only known once Start has bound
    // it, so BaseUrl is read after that.
    server.port = 0;
    server.tlsCertificateFile = certificate.certificate.string();
    server.tlsPrivateKeyFile = certificate.privateKey.string();
    m_server = std::make_unique<service::HttpServer>(*m_service, std::move(server));
    m_server->Start();
    engine::LogInfo("embedded service at " + BaseUrl());
}

EmbeddedService::~EmbeddedService()
{
    // Stopped before any member is destroyed; the server then goes before the service, being
    // declared after it.
    if (m_server)
        m_server->Stop();
}

std::string EmbeddedService::BaseUrl() const
{
    return m_server->Origin() + m_service->Config().basePath;
}

} // namespace quorin
