#pragma once

#include "service/api/Router.h"
#include "service/api/ServiceParts.h"

namespace service {

// Accounts: creation, the e-mail check, login on the session, profile reads
// and changes, password change and reset, deletion.
class AccountRoutes {
public:
    explicit AccountRoutes(ServiceParts& parts)
        : _parts(parts)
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
    std::string RequireClientDigest(const class JsonInput& body, const char* field) const;

    ServiceParts& _parts;
};

} // namespace service
