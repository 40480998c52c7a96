#pragma once

#include "service/api/Router.h"
#include "service/api/ServiceConfig.h"
#include "service/recognition/Recognizer.h"
#include "service/store/CatalogueStore.h"
#include "service/store/SessionStore.h"

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace service {

// What the service is doing, for whoever runs it: "<base>/status" in JSON and
// "/status" as a page that refreshes itself. Counts and route patterns only:
// never a session, a user key, an address, an e-mail or a request's path.
class StatusRoutes {
public:
    StatusRoutes(const ServiceConfig& config, CatalogueStore& catalogue, SessionStore& sessions,
        recognition::Recognizer& recognizer);
    void Register(Router& router);

    // A route answered; `route` is its pattern ("POST /recognition_jobs").
    void Answered(const std::string& route, int status, double now);
    // A request failed inside the service; `what` is the failure's text.
    void Failed(const std::string& route, const std::string& what, double now);

    nlohmann::ordered_json Json(double now);
    Response Page(double now);

    static constexpr std::size_t maxRecentErrors = 10;

private:
    // Events of the last minute, one bucket a second.
    class PerMinute {
    public:
        void Add(double now);
        std::int64_t Count(double now);

    private:
        std::array<std::int64_t, 60> _counts {};
        std::array<std::int64_t, 60> _seconds {};
    };

    struct RecentError {
        double time { 0.0 };
        std::string route;
        std::string what;
    };

    const ServiceConfig& _config;
    CatalogueStore& _catalogue;
    SessionStore& _sessions;
    recognition::Recognizer& _recognizer;
    const double _startedAt;

    std::mutex _mutex;
    PerMinute _recognitions;
    PerMinute _chunks;
    PerMinute _requests;
    std::int64_t _serverErrors { 0 };
    std::deque<RecentError> _errors;
};

} // namespace service
