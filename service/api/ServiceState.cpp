#include "service/api/ServiceState.h"

namespace service {

ServiceState::ServiceState(ServiceConfig config)
    : _config(std::move(config))
{
}

Response ServiceState::Handle(const Request& request)
{
    return Response::Text(404, "Unknown endpoint: " + request.method + " " + request.path);
}

} // namespace service
