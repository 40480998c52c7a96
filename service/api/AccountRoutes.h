/*
 * Declares the account handlers, which work on one shared set of stores, a password hasher and an
 * outbox. The handlers share one shape, taking a RequestContext and returning a Response. The
 * Require helpers either hand back the value asked for or, like RequireUnthrottled, return nothing
 * when the request may go on.
 */
#pragma once

#include "service/accounts/Outbox.h"
#include "service/accounts/PasswordHasher.h"
#include "service/api/Router.h"
#include "service/api/ServiceConfig.h"
#include "service/store/AccountStore.h"
#include "service/store/SessionStore.h"
#include "service/store/ThrottleStore.h"

namespace service {

// Accounts: creation, the e-mail check, login on the session, profile reads
// and changes, password change and reset, deletion.
class AccountRoutes {
public:
    // Keeps references only, so all six objects must outlive this one.
    AccountRoutes(const ServiceConfig& config, AccountStore& accounts, SessionStore& sessions,
        ThrottleStore& throttle, const PasswordHasher& hasher, const Outbox& outbox)
        : _config(config)
        , _accounts(accounts)
        , _sessions(sessions)
        , _throttle(throttle)
        , _hasher(hasher)
        , _outbox(outbox)
    {
    }
    void Register(Router& router);

private:
    Response Create(RequestContext& context);
    Response EmailExists(RequestContext& context);
    Response Authenticate(RequestContext& context);
    Response SendForgottenPasswordMail(RequestContext& context);
    Response Read(RequestContext& context);
    Response Update(RequestContext& context);
    Response ChangePassword(RequestContext& context);
    Response Delete(RequestContext& context);
    Response ResetForm(RequestContext& context);
    Response Reset(RequestContext& context);

    ProfileRecord RequireProfile(const std::string& guid) const;
    // Throws ApiError 429 with Retry-After while `key` has used up `rule`.
    void RequireUnthrottled(
        const std::string& key, const ThrottleRule& rule, std::int64_t now, const std::string& refusal) const;
    // Writing `class JsonInput` in the parameter declares that type in this namespace; a reference
    // needs no full definition, so no include is needed here.
    std::string RequireClientDigest(const class JsonInput& body, const char* field) const;

    const ServiceConfig& _config;
    AccountStore& _accounts;
    SessionStore& _sessions;
    ThrottleStore& _throttle;
    // Held const, so the handlers can call only const methods on it.
    const PasswordHasher& _hasher;
    const Outbox& _outbox;
};

} // namespace service
