#pragma once

#include "app/AppOptions.h"
#include "app/EmbeddedService.h"
#include "app/net/ServiceConnection.h"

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
class AppServiceConnection {
public:
    AppServiceConnection(const AppOptions& options, const platform::DataDirectory& dataDirectory,
        engine::MainThreadQueue& mainThread);
    ~AppServiceConnection();

    const std::string& baseUrl() const { return m_baseUrl; }
    bool embedded() const { return m_embedded != nullptr; }
    // Null with --service.
    EmbeddedService* embeddedService() { return m_embedded.get(); }

    // The embedded service's folder under the data directory.
    static constexpr std::string_view embeddedFolderName = "embedded-service";

private:
    std::unique_ptr<EmbeddedService> m_embedded;
    std::string m_baseUrl;
    platform::CurlTransport m_transport;
    ServiceConnection m_connection;
};

} // namespace quorin
