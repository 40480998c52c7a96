#include "service/api/IdentityRoutes.h"

#include "service/api/ApiError.h"
#include "service/api/AppVersion.h"
#include "service/api/JsonInput.h"
#include "service/api/RandomId.h"
#include "service/api/Replies.h"
#include "service/api/SupportedLocales.h"

namespace service {

namespace {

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
    _sessions.InsertSession(session);
    return JsonReply(SessionJson(session));
}

} // namespace service
