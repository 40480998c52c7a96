#pragma once

#include "service/api/Router.h"
#include "service/api/ServiceParts.h"

namespace service {

// Numbered texts, random phrases and the country list, in the session's locale.
class ReferenceRoutes {
public:
    explicit ReferenceRoutes(ServiceParts& parts)
        : _parts(parts)
    {
    }
    void Register(Router& router);

private:
    Response Text(RequestContext& context);
    Response RandomPhrase(RequestContext& context);
    Response Countries(RequestContext& context);

    ServiceParts& _parts;
};

} // namespace service
