#pragma once

#include "service/api/RequestContext.h"
#include "service/api/WireJson.h"

namespace service {

// Pictures are served under "<base>/pictures/<id>"; the id is ours, never a
// path. A catalogue may instead name a picture by its http(s) URL, which the
// app then fetches from there.
inline PictureUrl PictureLinks(const RequestContext& context)
{
    return [base = context.publicBase](const std::string& id) {
        if (id.starts_with("https://") || id.starts_with("http://"))
            return id;
        return base + "/pictures/" + id;
    };
}

} // namespace service
