#include "app/AppServiceConnection.h"

#include "app/api/QuorinEndPoints.h"

namespace quorin {
namespace {

std::unique_ptr<EmbeddedService> StartEmbedded(
    const AppOptions& options, const platform::DataDirectory& dataDirectory)
{
    if (options.serviceUrl)
        return nullptr;
    return std::make_unique<EmbeddedService>(dataDirectory.PathOf(AppServiceConnection::embeddedFolderName));
}

std::string CaFileFor(const AppOptions& options, const EmbeddedService* embedded)
{
    if (embedded)
        return embedded->CertificateFile().string();
    return options.caFile ? options.caFile->string() : std::string();
}

} // namespace

AppServiceConnection::AppServiceConnection(const AppOptions& options,
    const platform::DataDirectory& dataDirectory, engine::MainThreadQueue& mainThread)
    : m_embedded(StartEmbedded(options, dataDirectory))
    , m_baseUrl(m_embedded ? m_embedded->BaseUrl() : *options.serviceUrl)
    , m_transport(mainThread)
    , m_connection(m_transport, CaFileFor(options, m_embedded.get()))
{
    // A trailing slash would double the one every path starts with.
    while (m_baseUrl.ends_with('/'))
        m_baseUrl.pop_back();
    QuorinEndPoints::SetNewBaseURL(m_baseUrl);
}

AppServiceConnection::~AppServiceConnection()
{
    // Transfers still running end now, before the service they talk to.
    m_transport.Shutdown();
}

} // namespace quorin
