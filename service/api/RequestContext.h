#pragma once

#include "service/api/HttpTypes.h"
#include "service/store/Records.h"

#include <optional>
#include <string>
#include <vector>

namespace service {

// What one route handler gets: the request, the decoded path parameters in
// pattern order, the caller's session (for routes that need one) and the time
// the request is handled at.
struct RequestContext {
    const Request& request;
    std::vector<std::string> params;
    std::optional<SessionRecord> session;
    double now { 0.0 };
    // Absolute URL of the base path, e.g. "http://127.0.0.1:8766/wapi".
    std::string publicBase;

    const std::string& Param(std::size_t index) const { return params.at(index); }
    const SessionRecord& Session() const { return session.value(); }
    Viewer GetViewer() const { return Viewer { session->userKey, session->profileGuid }; }
    std::int64_t NowSeconds() const { return static_cast<std::int64_t>(now); }
};

} // namespace service
