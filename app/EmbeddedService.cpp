/*
 * Brings up a whole service inside the app's process: certificate, push key, database, then an
 * HTTPS server on loopback. The constructor keeps that order because the service's config needs
 * the key, and the server needs the certificate files and the service. Stop and Start afterwards
 * touch the server alone, so data and sessions stay. The service reads its time through
 * m_clockAhead, which ExpireSessions pushes forward.
 */
#include "app/EmbeddedService.h"

#include "service/api/EmbeddedLayout.h"
#include "service/api/HttpServer.h"
#include "service/api/PushKey.h"
#include "service/api/SelfSignedCertificate.h"
#include "service/api/Service.h"

#include "engine/Log.h"

#include <fstream>
#include <stdexcept>

namespace quorin {

namespace {

// Gives 0, meaning no port to try, for a missing file, text that is no number or a value outside
// 1024 to 65535: "80" gives 0, "49152" is used.
int LastPort(const std::filesystem::path& file)
{
    std::ifstream in(file);
    int port = 0;
    if (!(in >> port) || port < 1024 || port > 65535)
        return 0;
    return port;
}

} // namespace

EmbeddedService::EmbeddedService(const std::filesystem::path& folder, std::uint64_t demoSeed)
{
    // The first start writes the demo catalogue and fingerprints its
    // soundtracks, which takes a while: every step says so as it begins.
    const service::EmbeddedLayout layout(folder);
    std::filesystem::create_directories(folder);
    engine::LogInfo("embedded service, step 1 of 3: a certificate for this start");
    const service::CertificateFiles certificate
        = service::GenerateSelfSignedCertificate(layout.root / service::EmbeddedLayout::certificateFolder);
    m_certificateFile = certificate.certificate;
    m_pushKey = service::WriteNewPushKey(layout.PushKey());

    service::ServiceConfig config;
    config.databasePath = (folder / "quorin-service.db").string();
    config.dataDirectory = (folder / "data").string();
    config.demo = true;
    config.demoSeed = demoSeed;
    config.pushSenderKey = m_pushKey;
    // The lambda holds its own share of the counter, so later changes reach the service's clock
    // and the counter lives as long as the service may read it.
    config.clock = [ahead = m_clockAhead] { return service::SystemClockSeconds() + ahead->load(); };
    config.log = [](std::string_view line) { engine::LogInfo("service: " + std::string(line)); };
    engine::LogInfo("embedded service, step 2 of 3: its database and demo catalogue in " + folder.string());
    m_service = std::make_unique<service::Service>(std::move(config));

    service::HttpServerConfig server;
    server.host = "127.0.0.1";
    server.tlsCertificateFile = certificate.certificate.string();
    server.tlsPrivateKeyFile = certificate.privateKey.string();
    // The same port as last time when it is free: the response cache and its
    // bookkeeping are keyed by URL, and a new port each start never hits.
    engine::LogInfo("embedded service, step 3 of 3: serving on loopback");
    const std::filesystem::path portFile = layout.Port();
    server.port = LastPort(portFile);
    if (server.port != 0) {
        // The config is not moved here, as the second attempt below needs its host and certificate
        // paths again.
        m_server = std::make_unique<service::HttpServer>(*m_service, server);
        try {
            m_server->Start();
        } catch (const std::runtime_error& busy) {
            engine::LogInfo(std::string("embedded service: the last port is taken (") + busy.what() + ")");
            m_server.reset();
        }
    }
    // Reached with no remembered port, or after one that could not be served. An error from this
    // second Start leaves the constructor.
    if (!m_server) {
        server.port = 0;
        m_server = std::make_unique<service::HttpServer>(*m_service, std::move(server));
        m_server->Start();
    }
    // Written after Start, since a request for port 0 leaves the choice open until then.
    std::ofstream(portFile) << m_server->Port() << '\n';
    m_running = true;
    engine::LogInfo("embedded service at " + BaseUrl());
}

EmbeddedService::~EmbeddedService()
{
    // The server works on *m_service, so it has to stop before the service goes.
    if (m_server)
        m_server->Stop();
}

void EmbeddedService::Stop()
{
    if (!m_running)
        return;
    m_server->Stop();
    m_running = false;
    engine::LogInfo("embedded service stopped");
}

void EmbeddedService::Start()
{
    if (m_running)
        return;
    // m_running changes after this returns: if it throws, the service still counts as stopped and
    // a later call tries again.
    m_server->Start();
    m_running = true;
    engine::LogInfo("embedded service answers again at " + BaseUrl());
}

void EmbeddedService::ExpireSessions()
{
    // With sessionHours at 24 the step is 24 * 3600 + 1 = 86401 s. A second call adds the same
    // again, so sessions made in between expire too.
    const double lifetime = m_service->Config().sessionHours * 3600.0;
    m_clockAhead->store(m_clockAhead->load() + lifetime + 1.0);
    engine::LogInfo("embedded service: its clock moved on by " + std::to_string(lifetime + 1.0)
        + " s, past every session made so far");
}

std::string EmbeddedService::BaseUrl() const
{
    return m_server->Origin() + m_service->Config().basePath;
}

} // namespace quorin
