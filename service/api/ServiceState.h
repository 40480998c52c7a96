#pragma once

#include "service/api/HttpTypes.h"
#include "service/api/ServiceConfig.h"

namespace service {

// Everything the running service owns. Kept out of Service.h so that
// embedders include only the request and response types.
class ServiceState {
public:
    explicit ServiceState(ServiceConfig config);

    Response Handle(const Request& request);
    const ServiceConfig& Config() const { return _config; }

private:
    ServiceConfig _config;
};

} // namespace service
