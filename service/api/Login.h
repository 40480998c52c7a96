#pragma once

#include "service/api/ApiError.h"
#include "service/api/RequestContext.h"

#include <string>

namespace service {

// The profile logged in on the caller's session; the login belongs to the
// session, not to the device or the request.
inline std::string RequireLogin(const RequestContext& context)
{
    const auto& profile = context.Session().profileGuid;
    if (!profile)
        throw ApiError(401, ErrorText::noLogin);
    return *profile;
}

// The session's own profile, or a refusal: one session never reads or changes
// another account.
inline std::string RequireOwnProfile(const RequestContext& context, const std::string& profileGuid)
{
    const std::string login = RequireLogin(context);
    if (login != profileGuid)
        throw ApiError(403, ErrorText::notTheSessionsProfile);
    return login;
}

} // namespace service
