/*
 * Serves user keys and recognition sessions: Register ties both POST paths to private handlers
 * that work on the shared SessionStore, and a new session takes over an earlier login where
 * LoginToKeep allows it.
 */
#pragma once

#include "service/api/Router.h"
#include "service/api/ServiceConfig.h"
#include "service/store/SessionStore.h"

#include <optional>
#include <string>

namespace service {

// User keys per device and recognition sessions.
class IdentityRoutes {
public:
    IdentityRoutes(const ServiceConfig& config, SessionStore& sessions)
        : _config(config)
        , _sessions(sessions)
    {
    }
    void Register(Router& router);

private:
    Response PostUserKey(RequestContext& context);
    Response PostRecognitionSession(RequestContext& context);
    std::optional<std::string> LoginToKeep(
        const std::string& userKey, const std::string& address, double now);

    // Held by reference like the store, so both must outlive this object.
    const ServiceConfig& _config;
    SessionStore& _sessions;
};

} // namespace service
