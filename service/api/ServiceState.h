/*
 * Holds the running service as one object: configuration, database, stores, recognizer, route
 * groups and router, with Handle as the public way in for a Request. C++ builds members in the
 * order they are declared and destroys them in reverse, so that order is also the order of
 * dependence. The session guard and the status routes, for instance, keep references to the
 * configuration they are given, so it has to come before them and outlive them. The atomic and the
 * mutex make the object neither copyable nor movable, which keeps such references valid for its
 * whole life.
 */
#pragma once

#include "service/accounts/Outbox.h"
#include "service/accounts/PasswordHasher.h"
#include "service/api/AccountRoutes.h"
#include "service/api/AssetRoutes.h"
#include "service/api/HttpTypes.h"
#include "service/api/IdentityRoutes.h"
#include "service/api/MediaRoutes.h"
#include "service/api/ProductRoutes.h"
#include "service/api/PushMailbox.h"
#include "service/api/PushRoutes.h"
#include "service/api/RecognitionRoutes.h"
#include "service/api/ReferenceRoutes.h"
#include "service/api/Router.h"
#include "service/api/ServiceConfig.h"
#include "service/api/SessionGuard.h"
#include "service/api/StatusRoutes.h"
#include "service/pictures/PictureLibrary.h"
#include "service/recognition/Recognizer.h"
#include "service/store/Database.h"
#include "service/store/Stores.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace service {

// Everything the running service owns, in construction order. Kept out of
// Service.h so that embedders include only the request and response types.
class ServiceState {
public:
    explicit ServiceState(ServiceConfig config);

    Response Handle(const Request& request);
    const ServiceConfig& Config() const { return _config; }
    std::size_t BodyCap(std::string_view contentType) const;
    void SetDefaultOrigin(std::string origin);

private:
    Response Route(const Request& request);
    std::string PublicBase(const Request& request) const;
    std::string RoutePattern(const Request& request) const;
    void Log(std::string_view line) const;
    void SweepSessions(double now);

    ServiceConfig _config;
    std::unique_ptr<Database> _database;
    Stores _stores;
    std::unique_ptr<recognition::Recognizer> _recognizer;
    PasswordHasher _hasher;
    Outbox _outbox;
    PictureLibrary _pictures;
    SessionGuard _sessions;
    IdentityRoutes _identity;
    MediaRoutes _media;
    ProductRoutes _products;
    AccountRoutes _accounts;
    ReferenceRoutes _reference;
    RecognitionRoutes _recognition;
    AssetRoutes _assets;
    StatusRoutes _status;
    PushMailbox _pushMailbox;
    PushRoutes _push;
    Router _router;

    // When expired sessions are next deleted, on the service's clock.
    std::atomic<double> _nextSessionSweep { 0.0 };
    // Mutable so that a const method can lock it too. A std::string must not be read in one thread
    // while another assigns it.
    mutable std::mutex _originMutex;
    std::string _defaultOrigin { "http://127.0.0.1" };
};

} // namespace service
