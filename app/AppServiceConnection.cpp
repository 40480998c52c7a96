/*
 * Works out which service the app talks to and which certificates it trusts, then points the
 * endpoint catalogue there. The options first decide whether embedded services start; their
 * addresses and certificate files then feed the base URL and the trusted file the connection is
 * built with. On the way down the transport is shut before the embedded services go.
 */
#include "app/AppServiceConnection.h"

#include "app/api/QuorinEndPoints.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quorin {
namespace {

std::unique_ptr<EmbeddedService> StartEmbedded(
    const AppOptions& options, const platform::DataDirectory& dataDirectory)
{
    if (options.serviceUrl)
        return nullptr;
    return std::make_unique<EmbeddedService>(dataDirectory.PathOf(AppServiceConnection::embeddedFolderName));
}

std::unique_ptr<EmbeddedService> StartEmbeddedPre(
    const AppOptions& options, const platform::DataDirectory& dataDirectory)
{
    // An unset option compares unequal too, so a second service starts just for the one special
    // value.
    if (options.preServiceUrl != AppOptions::embeddedPreService)
        return nullptr;
    return std::make_unique<EmbeddedService>(
        dataDirectory.PathOf(AppServiceConnection::embeddedPreFolderName),
        AppServiceConnection::embeddedPreDemoSeed);
}

std::string WithoutTrailingSlash(std::string url)
{
    // A trailing slash would double the one every path starts with.
    while (url.ends_with('/'))
        url.pop_back();
    return url;
}

std::string ReadWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the certificate file " + file.string());
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// One PEM file with the certificates of both services: a transfer trusts
// one file of authorities.
std::string Bundle(
    const std::filesystem::path& folder, const std::string& first, const EmbeddedService& second)
{
    const std::filesystem::path bundle = folder / "ca-bundle.pem";
    std::filesystem::create_directories(folder);
    std::ofstream out(bundle, std::ios::binary | std::ios::trunc);
    // The newline keeps the two apart when the first file ends without one; otherwise its last
    // line and the next header would run together and spoil the PEM.
    out << ReadWhole(first) << '\n' << ReadWhole(second.CertificateFile());
    if (!out)
        throw std::runtime_error("cannot write " + bundle.string());
    return bundle.string();
}

// An embedded main service's certificate wins over --ca-file. The result is empty when there is
// neither and no second service runs.
std::string CaFileFor(const AppOptions& options, const platform::DataDirectory& dataDirectory,
    const EmbeddedService* embedded, const EmbeddedService* embeddedPre)
{
    std::string caFile;
    if (embedded)
        caFile = embedded->CertificateFile().string();
    else if (options.caFile)
        caFile = options.caFile->string();
    if (!embeddedPre)
        return caFile;
    if (caFile.empty())
        throw std::runtime_error(
            "--pre-service embedded with --service needs --ca-file: the app then trusts that file and the "
            "second service's certificate instead of the system's");
    return Bundle(dataDirectory.PathOf(AppServiceConnection::embeddedPreFolderName), caFile, *embeddedPre);
}

} // namespace

// Members are initialised in the order of their declaration, and this list relies on it: both
// services must be up before CaFileFor runs, as their constructors make the certificates it reads.
// *options.serviceUrl is read just when m_embedded is null, which StartEmbedded returns only with
// that option set.
AppServiceConnection::AppServiceConnection(const AppOptions& options,
    const platform::DataDirectory& dataDirectory, engine::MainThreadQueue& mainThread)
    : m_embedded(StartEmbedded(options, dataDirectory))
    , m_embeddedPre(StartEmbeddedPre(options, dataDirectory))
    , m_baseUrl(WithoutTrailingSlash(m_embedded ? m_embedded->BaseUrl() : *options.serviceUrl))
    , m_transport(mainThread)
    , m_connection(m_transport, CaFileFor(options, dataDirectory, m_embedded.get(), m_embeddedPre.get()))
{
    // With neither case m_preBaseUrl stays unset, which tells callers that this run has no
    // pre-production service.
    if (m_embeddedPre)
        m_preBaseUrl = WithoutTrailingSlash(m_embeddedPre->BaseUrl());
    else if (options.preServiceUrl)
        m_preBaseUrl = WithoutTrailingSlash(*options.preServiceUrl);
    QuorinEndPoints::SetNewBaseURL(m_baseUrl);
}

AppServiceConnection::~AppServiceConnection()
{
    // Transfers still running end now, before the service they talk to.
    m_transport.Shutdown();
}

} // namespace quorin
