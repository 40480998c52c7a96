#pragma once

#include <string>

namespace platform {
class HttpTransport;
}

namespace quorin {

// How requests reach the service: the transport, and the certificate
// authorities to trust instead of the system's for a service with its own
// certificate (empty: the system's). The program installs one for as long
// as it runs; tests install theirs. Certificates are always checked.
class ServiceConnection {
public:
    ServiceConnection(platform::HttpTransport& transport, std::string caFile = {});
    // Uninstalls itself if it is the installed one.
    ~ServiceConnection();
    ServiceConnection(const ServiceConnection&) = delete;
    ServiceConnection& operator=(const ServiceConnection&) = delete;

    platform::HttpTransport& transport() const { return m_transport; }
    const std::string& caFile() const { return m_caFile; }

    // The last one made, while it lives. Throws std::logic_error when there
    // is none.
    static ServiceConnection& Current();
    // The same, or nullptr when none is installed.
    static ServiceConnection* Installed();

private:
    platform::HttpTransport& m_transport;
    std::string m_caFile;
};

} // namespace quorin
