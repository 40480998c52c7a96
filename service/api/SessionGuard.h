#pragma once

#include "service/api/HttpTypes.h"
#include "service/api/ServiceConfig.h"
#include "service/store/SessionStore.h"

namespace service {

// A session lives `sessionHours` from its creation, however much it is used.
bool SessionHasExpired(const SessionRecord& session, const ServiceConfig& config, double now);

// Checks the "recognition_session" header of a request: known, not expired,
// used from the address that created it, not refused for its app version.
// Throws ApiError with the texts the app reacts to.
class SessionGuard {
public:
    SessionGuard(SessionStore& sessions, const ServiceConfig& config)
        : _sessions(sessions)
        , _config(config)
    {
    }

    SessionRecord Check(const Request& request, double now) const;

private:
    SessionStore& _sessions;
    const ServiceConfig& _config;
};

} // namespace service
