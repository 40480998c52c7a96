#pragma once

#include "service/api/QueryArgs.h"
#include "service/api/Router.h"
#include "service/store/TextStore.h"

namespace service {

// Numbered texts, random phrases and the country list, in the session's locale.
class ReferenceRoutes {
public:
    ReferenceRoutes(TextStore& texts, ListLimits limits)
        : _texts(texts)
        , _limits(limits)
    {
    }
    void Register(Router& router);

private:
    Response Text(RequestContext& context);
    Response RandomPhrase(RequestContext& context);
    Response Countries(RequestContext& context);

    TextStore& _texts;
    ListLimits _limits;
};

} // namespace service
