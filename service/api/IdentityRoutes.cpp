#include "service/api/IdentityRoutes.h"

#include "service/api/ApiError.h"
#include "service/api/AppVersion.h"
#include "service/api/JsonInput.h"
#include "service/api/RandomId.h"
#include "service/api/Replies.h"
#include "service/api/SessionGuard.h"
#include "service/api/SupportedLocales.h"

namespace service {

namespace {

// Both limits count bytes, as std::string::size does, not characters.
constexpr std::size_t maxDeviceIdLength = 256;
constexpr std::size_t maxAppVersionLength = 64;

} // namespace

void IdentityRoutes::Register(Router& router)
{
    router.Add(
        "POST", "user_keys", Router::Access::Open, [this](RequestContext& c) { return PostUserKey(c); });
    router.Add("POST", "recognition_sessions", Router::Access::Open,
        [this](RequestContext& c) { return PostRecognitionSession(c); });
}

Response IdentityRoutes::PostUserKey(RequestContext& context)
{
    const auto body = JsonInput::Parse(context.request.body);
    const std::string deviceId = body.RequiredString("device_id");
    if (deviceId.size() > maxDeviceIdLength)
        throw ApiError(400, "Field 'device_id' is too long");
    return JsonReply(GuidJson(_sessions.UserKeyForDevice(deviceId, RandomHex(), context.NowSeconds())));
}

Response IdentityRoutes::PostRecognitionSession(RequestContext& context)
{
    const auto body = JsonInput::Parse(context.request.body);
    const std::string locale = body.RequiredString("locale");
    const std::string userKey = body.RequiredString("user_key");
    const std::string appVersion = body.RequiredString("app_version");
    if (!IsSupportedLocale(locale))
        throw ApiError(400, "Unsupported locale '" + locale + "'; use es_ES, ca_ES or en_US");
    if (appVersion.size() > maxAppVersionLength)
        throw ApiError(400, "Field 'app_version' is too long");
    if (!_sessions.UserKeyExists(userKey))
        throw ApiError(404, "Can't find the UserKey " + userKey);

    SessionRecord session;
    session.guid = RandomHex();
    session.userKey = userKey;
    session.locale = locale;
    session.appVersion = appVersion;
    session.clientAddress = context.request.clientAddress;
    session.creationTime = context.NowSeconds();
    session.lastAccessTime = session.creationTime;
    session.mustUpgrade = VersionIsBelow(appVersion, _config.minAppVersion);
    session.profileGuid = LoginToKeep(userKey, session.clientAddress, context.now);
    _sessions.InsertSession(session);
    return JsonReply(SessionJson(session));
}

// The app replaces its session when the language changes (the texts come in the session's
// locale), and the login belongs to the session: it moves on to the new one when the same app
// asks, that is for the user key of the last session, from that session's address, while that
// session still lives. Any other request starts logged out: another app, the same app from
// another address, and a session after the last one expired or was replaced from elsewhere.
std::optional<std::string> IdentityRoutes::LoginToKeep(
    const std::string& userKey, const std::string& address, double now)
{
    const auto last = _sessions.NewestSessionOfUserKey(userKey);
    if (!last || !last->profileGuid || last->clientAddress != address
        || SessionHasExpired(*last, _config, now))
        return std::nullopt;
    return last->profileGuid;
}

} // namespace service
