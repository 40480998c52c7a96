/*
 * Passes each call on to ServiceState, which keeps that class and its dependencies out of the
 * public header.
 */
#include "service/api/Service.h"

#include "service/api/ServiceState.h"

#include <chrono>

namespace service {

double SystemClockSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

Service::Service(ServiceConfig config)
    : _state(std::make_unique<ServiceState>(std::move(config)))
{
}

// Defined here because unique_ptr needs the complete ServiceState to delete it, and the header
// only declares its name.
Service::~Service() = default;

Response Service::Handle(const Request& request)
{
    return _state->Handle(request);
}

void Service::SetDefaultOrigin(std::string origin)
{
    _state->SetDefaultOrigin(std::move(origin));
}

std::size_t Service::BodyCap(std::string_view contentType) const
{
    return _state->BodyCap(contentType);
}

const ServiceConfig& Service::Config() const
{
    return _state->Config();
}

} // namespace service
