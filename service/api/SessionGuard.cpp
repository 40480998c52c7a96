/*
 * Decides whether a request may use the session it names, and gives that session back. The checks
 * run from "is there a session" to "may this client still use it", and the first that fails ends
 * the request with an ApiError. The last access time is refreshed after they have passed, so a
 * refused request does not count as use.
 */
#include "service/api/SessionGuard.h"

#include "service/api/ApiError.h"

namespace service {

bool SessionHasExpired(const SessionRecord& session, const ServiceConfig& config, double now)
{
    // Strictly greater: with 24 hours, a session is still good 86400 s after its creation and
    // expired from just beyond that.
    return now - static_cast<double>(session.creationTime) > config.sessionHours * 3600.0;
}

SessionRecord SessionGuard::Check(const Request& request, double now) const
{
    const auto guid = request.headers.Get("recognition_session");
    if (!guid || guid->empty())
        throw ApiError(401, "Missing recognition_session header");
    auto session = _sessions.FindSession(*guid);
    // An unknown session reads as expired so that the app simply asks for a new
    // one (for instance after the service's database was reset).
    if (!session)
        throw ApiError(401, std::string(ErrorText::sessionExpired) + ": unknown recognition session");
    if (SessionHasExpired(*session, _config, now))
        throw ApiError(401, ErrorText::sessionExpired);
    if (session->clientAddress != request.clientAddress)
        throw ApiError(401, std::string(ErrorText::otherAddress) + "the one this request comes from");
    if (session->mustUpgrade)
        throw ApiError(426, "This app version must be upgraded");
    const auto nowSeconds = static_cast<std::int64_t>(now);
    // The stored time is rewritten once it is old enough, which spares the store a write on each
    // request. With an interval of 60 and a last access at 1000, a request at 1059.9 counts as
    // 1059 and writes nothing, while one at 1060 writes.
    if (static_cast<double>(nowSeconds - session->lastAccessTime) >= _config.sessionTouchInterval) {
        _sessions.TouchSession(session->guid, nowSeconds);
        // Keeps the returned copy in step with the value just handed to the store.
        session->lastAccessTime = nowSeconds;
    }
    return *session;
}

} // namespace service
