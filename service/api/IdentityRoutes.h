#pragma once

#include "service/api/Router.h"
#include "service/api/ServiceConfig.h"
#include "service/store/SessionStore.h"

namespace service {

// User keys per device and recognition sessions.
class IdentityRoutes {
public:
    IdentityRoutes(const ServiceConfig& config, SessionStore& sessions)
        : _config(config)
        , _sessions(sessions)
    {
    }
    void Register(Router& router);

private:
    Response PostUserKey(RequestContext& context);
    Response PostRecognitionSession(RequestContext& context);

    const ServiceConfig& _config;
    SessionStore& _sessions;
};

} // namespace service
