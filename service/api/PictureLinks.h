#pragma once

#include "service/api/RequestContext.h"
#include "service/api/WireJson.h"

namespace service {

// Pictures are served under "<base>/pictures/<id>"; the id is ours, never a path.
inline PictureUrl PictureLinks(const RequestContext& context)
{
    return [base = context.publicBase](const std::string& id) { return base + "/pictures/" + id; };
}

} // namespace service
