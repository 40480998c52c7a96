#pragma once

#include "service/api/Router.h"
#include "service/api/ServiceParts.h"

namespace service {

// User keys per device and recognition sessions.
class IdentityRoutes {
public:
    explicit IdentityRoutes(ServiceParts& parts)
        : _parts(parts)
    {
    }
    void Register(Router& router);

private:
    Response PostUserKey(RequestContext& context);
    Response PostRecognitionSession(RequestContext& context);

    ServiceParts& _parts;
};

} // namespace service
