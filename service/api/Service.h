#pragma once

#include "service/api/HttpTypes.h"
#include "service/api/ServiceConfig.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace service {

class ServiceState;

// The whole service behind one handler. The HTTP server and the app's
// in-process transport both call Handle; it is safe to call from many threads
// at once. Construction opens (and if needed creates and migrates) the
// database and, with `demo` on, seeds the demo catalogue once.
class Service {
public:
    explicit Service(ServiceConfig config);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    Response Handle(const Request& request);

    const ServiceConfig& Config() const;
    // The largest body the service takes with this Content-Type, so that a
    // transport can refuse a larger one before reading it.
    std::size_t BodyCap(std::string_view contentType) const;

    // Where picture links point when a request carries no usable "Host"
    // header, e.g. "http://127.0.0.1:40123". The HTTP server sets it when it
    // binds; in-process embedders may set it themselves.
    void SetDefaultOrigin(std::string origin);

private:
    std::unique_ptr<ServiceState> _state;
};

} // namespace service
