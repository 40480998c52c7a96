#pragma once

#include "service/api/Router.h"
#include "service/api/ServiceParts.h"

namespace service {

// What clients fetch without a session: pictures, and the demo soundtracks
// for the app's media microphone (a demo tool, not part of the app's API).
class AssetRoutes {
public:
    explicit AssetRoutes(ServiceParts& parts)
        : _parts(parts)
    {
    }
    void Register(Router& router);

private:
    Response Picture(RequestContext& context);
    Response DemoAudio(RequestContext& context);

    ServiceParts& _parts;
};

} // namespace service
