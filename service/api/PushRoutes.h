#pragma once

#include "service/api/PushMailbox.h"
#include "service/api/Router.h"
#include "service/api/ServiceConfig.h"

namespace service {

// Push messages for app installations. A sender holding the service's push
// key posts a message to a registration token; the installation that owns
// the token fetches what waits for it, polling (the token, 128 random bits
// that only the installation and whoever it shared it with know, is its
// credential). Nothing here needs a recognition session.
//
//   POST push_messages   Authorization: Bearer KEY
//        {"token":"<32 hex>","sender":"...","data":{"text":"..."}}  -> 201 {"id":N}
//   GET  push_messages?after=N   push_token: <32 hex>               -> 200 {"messages":[...]}
class PushRoutes {
public:
    PushRoutes(const ServiceConfig& config, PushMailbox& mailbox)
        : _config(config)
        , _mailbox(mailbox)
    {
    }
    void Register(Router& router);

    static constexpr std::string_view tokenHeader { "push_token" };

    // What a registration token looks like: 32 lower-case hexadecimal digits.
    static bool IsToken(std::string_view token);

private:
    Response Post(RequestContext& context);
    Response Fetch(RequestContext& context);
    void CheckSender(const Request& request) const;

    const ServiceConfig& _config;
    PushMailbox& _mailbox;
};

} // namespace service
