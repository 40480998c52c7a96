#pragma once

#include "app/AppOptions.h"
#include "app/EmbeddedService.h"
#include "app/net/ServiceConnection.h"

#include "service/api/EmbeddedLayout.h"

#include "platform/DataDirectory.h"
#include "platform/http/CurlTransport.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class MainThreadQueue;
}

namespace quorin {

// Connects the app to its service for as long as it lives: the one given
// with --service (and --ca-file for a certificate of its own), or else the
// embedded demo service started under the data directory. Installs the
// transport for the app's requests and points the endpoint catalogue at the
// service; made before the app's first frame, ended before its engine.
//
// With --pre-service embedded it also starts a second demo service (another
// catalogue) for the developer screen's pre-production slot; the app then
// trusts both certificates.
class AppServiceConnection {
public:
    AppServiceConnection(const AppOptions& options, const platform::DataDirectory& dataDirectory,
        engine::MainThreadQueue& mainThread);
    ~AppServiceConnection();

    const std::string& baseUrl() const { return m_baseUrl; }
    bool embedded() const { return m_embedded != nullptr; }
    // Null with --service.
    EmbeddedService* embeddedService() { return m_embedded.get(); }
    // The pre-production service this run was given, if any.
    const std::optional<std::string>& preBaseUrl() const { return m_preBaseUrl; }
    // What the embedded service takes from senders of push messages; empty
    // for a service given with --service.
    std::string embeddedPushKey() const { return m_embedded ? m_embedded->PushKey() : std::string(); }
    platform::HttpTransport& transport() { return m_transport; }
    const std::string& caFile() const { return m_connection.caFile(); }

    // The embedded service's folder under the data directory.
    static constexpr std::string_view embeddedFolderName = service::EmbeddedLayout::folder;
    // The second one's, with --pre-service embedded.
    static constexpr std::string_view embeddedPreFolderName = "embedded-service-pre";
    // Its demo catalogue: another seed, so that a switch shows.
    static constexpr std::uint64_t embeddedPreDemoSeed = 2;

private:
    std::unique_ptr<EmbeddedService> m_embedded;
    std::unique_ptr<EmbeddedService> m_embeddedPre;
    std::string m_baseUrl;
    std::optional<std::string> m_preBaseUrl;
    platform::CurlTransport m_transport;
    ServiceConnection m_connection;
};

} // namespace quorin
