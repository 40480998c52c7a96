/*
 * Builds the parts of the service and takes each request through them. The constructor opens the
 * database, loads the recogniser, registers the routes and seeds the demo if asked. Handle then
 * calls Route, which checks the body size, finds the handler, splits multipart bodies and checks
 * the session; Handle turns exceptions into replies and reports the outcome to the status page.
 * Requests may run in parallel, so the sweep time is exchanged atomically and the default origin
 * is guarded by a mutex.
 */
#include "service/api/ServiceState.h"

#include "service/api/ApiError.h"
#include "service/api/Heartbeat.h"
#include "service/api/MultipartParser.h"
#include "service/demo/DemoSeeder.h"
#include "service/demo/ReferenceData.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <thread>

namespace service {

namespace {

// Room for the multipart framing around an audio chunk.
constexpr std::size_t multipartOverheadBytes = 64 * 1024;
constexpr const char* referenceVersionKey = "reference_data_version";

std::size_t ConnectionCount()
{
    // Readers run in parallel under WAL; beyond the cores there is nothing to gain.
    constexpr std::size_t minimum = 4;
    // hardware_concurrency may return 0 when the count is unknown; the minimum covers that too.
    // Two cores give 4 connections, sixteen give 16.
    return std::max<std::size_t>(minimum, std::thread::hardware_concurrency());
}

// Needs only the configuration, so it can be used while the members of ServiceState are still
// being built.
void StartupLine(const ServiceConfig& config, const std::string& line)
{
    if (config.log)
        config.log(line);
    else
        std::cerr << "quorin-service: " << line << '\n';
}

// "[2/3] ": the service's own step `ownStep` in the count of the whole start.
std::string StepPrefix(const ServiceConfig& config, int ownStep)
{
    // With demo on, one step already done by the caller and no total given, own step 1 prints
    // "[2/4] ": 1 + 1 of 1 + 3.
    const int ownSteps = config.demo ? 3 : 1;
    const int total
        = config.startupStepsTotal > 0 ? config.startupStepsTotal : config.startupStepsDone + ownSteps;
    return "[" + std::to_string(config.startupStepsDone + ownStep) + "/" + std::to_string(total) + "] ";
}

std::unique_ptr<Database> OpenDatabase(const ServiceConfig& config)
{
    StartupLine(config,
        StepPrefix(config, 1) + "Opening the database " + config.databasePath + " and its fingerprint index");
    auto database = Database::Open(config.databasePath, ConnectionCount());
    auto stores = database->Domains();
    // Any difference in version triggers the import, whether the stored one is older, newer or
    // absent. The version is written after the import, so an import that throws is tried again at
    // the next start.
    if (stores.settings.Setting(referenceVersionKey) != std::to_string(demo::referenceDataVersion)) {
        stores.texts.ImportReferenceData(demo::BuiltInReferenceData());
        stores.settings.PutSetting(referenceVersionKey, std::to_string(demo::referenceDataVersion));
    }
    return database;
}

// Only host names, addresses and ports; anything else falls back to the default origin.
bool IsPlainHost(std::string_view host)
{
    if (host.empty() || host.size() > 255)
        return false;
    // Tests characters, not shape. Brackets and colons let "[::1]:8766" through, while a slash,
    // space or "@" is refused.
    for (const char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here.
// _config has to come first, then the database, its stores and the recogniser, since the later
// members are built from them. The two lambdas run during this phase and may touch only what is
// already built: they use _config, directly or through Log.
ServiceState::ServiceState(ServiceConfig config)
    : _config(std::move(config))
    , _database(OpenDatabase(_config))
    , _stores(_database->Domains())
    , _recognizer(WithHeartbeat(
          [this] {
              return std::make_unique<recognition::Recognizer>(
                  _config.databasePath, recognition::RecognitionConfig {}, _config.jobsUrl);
          },
          [this](std::chrono::seconds soFar) {
              Log("Loading the fingerprint index, " + std::to_string(soFar.count()) + " s so far");
          }))
    , _hasher(_config.passwordHashIterations, _config.passwordHashesAtOnce, _config.passwordHashesQueued)
    , _outbox(std::filesystem::path(_config.dataDirectory) / "outbox")
    , _pictures(_stores.catalogue, std::filesystem::path(_config.dataDirectory) / "pictures")
    , _sessions(_stores.sessions, _config)
    , _identity(_config, _stores.sessions)
    , _media(_stores.catalogue, _stores.views, ListLimits {})
    , _products(_stores.catalogue, _stores.views, _stores.favourites, ListLimits {})
    , _accounts(_config, _stores.accounts, _stores.sessions, _stores.throttle, _hasher, _outbox)
    , _reference(_stores.texts, ListLimits {})
    , _recognition(_config, *_recognizer, _stores.catalogue)
    , _assets(_pictures, _stores.catalogue)
    , _status(_config, _stores.catalogue, _stores.sessions, *_recognizer)
    , _push(_config, _pushMailbox)
{
    // Registration order matters only where two patterns fit a path equally well: Find keeps the
    // one added first.
    _identity.Register(_router);
    _media.Register(_router);
    _products.Register(_router);
    _accounts.Register(_router);
    _reference.Register(_router);
    _recognition.Register(_router);
    _assets.Register(_router);
    _status.Register(_router);
    _push.Register(_router);
    // Seeding finishes before the constructor returns, so no request sees a half-filled demo.
    // Steps 2 and 3 exist only in this case, which is why StepPrefix counts three own steps with
    // demo on.
    if (_config.demo) {
        demo::SeedDemo(_stores.catalogue, _stores.settings, *_recognizer,
            demo::DemoSeedConfig { _config.demoSeed, _config.demoSoundtrackSeconds,
                static_cast<std::int64_t>(_config.clock()), [this](std::string_view line) { Log(line); }, 8,
                StepPrefix(_config, 2), StepPrefix(_config, 3) });
    }
    SweepSessions(_config.clock());
}

// Neither engine forgets a row by itself (PostgreSQL has no time to live), and a session only
// ever expires by its age: the first session request of each interval deletes those past it.
void ServiceState::SweepSessions(double now)
{
    double due = _nextSessionSweep.load();
    // Of several threads that find the sweep due, one wins the exchange and the others return
    // without waiting. The due time moves before the deletion starts: a sweep at 1000 with an
    // interval of 600 sets it to 1600.
    if (now < due || !_nextSessionSweep.compare_exchange_strong(due, now + _config.sessionSweepInterval))
        return;
    try {
        // Rounded down to whole seconds. At 100000.7 with 12 hours (43200 s) the cutoff is 56800.
        const auto deleted = _stores.sessions.DeleteSessionsCreatedBefore(
            static_cast<std::int64_t>(std::floor(now - _config.sessionHours * 3600.0)));
        if (deleted > 0)
            Log("Deleted " + std::to_string(deleted) + " expired sessions");
    } catch (const std::exception& error) {
        // The request that happened to come first is not failed for it; the next interval tries again.
        Log(std::string("Expired sessions were not deleted: ") + error.what());
    }
}

void ServiceState::SetDefaultOrigin(std::string origin)
{
    // PublicBase may read the origin on another thread, so both sides take this mutex.
    std::lock_guard lock(_originMutex);
    _defaultOrigin = std::move(origin);
}

void ServiceState::Log(std::string_view line) const
{
    if (_config.log)
        _config.log(line);
    else
        std::cerr << "quorin-service: " << line << '\n';
}

std::string ServiceState::PublicBase(const Request& request) const
{
    if (!_config.publicBaseUrl.empty())
        return _config.publicBaseUrl;
    const auto host = request.headers.Get("Host");
    if (host && IsPlainHost(*host))
        return std::string(request.secure ? "https://" : "http://") + *host + _config.basePath;
    std::lock_guard lock(_originMutex);
    return _defaultOrigin + _config.basePath;
}

Response ServiceState::Handle(const Request& request)
{
    // Taken before routing, so the status page gets the time the request came in, not when it was
    // finished.
    const double now = _config.clock();
    Response response;
    // The specific handlers stand before the general one, so expected refusals keep their own
    // status and headers, and only the remaining exceptions are logged and answered with 500.
    try {
        response = Route(request);
    } catch (const ApiError& error) {
        response = Response::Text(error.Status(), error.what());
        if (error.RetryAfter())
            response.headers.Set("Retry-After", std::to_string(*error.RetryAfter()));
        for (const auto& [name, value] : error.Headers())
            response.headers.Set(name, value);
    } catch (const HashingGate::Busy& busy) {
        response = Response::Text(503, busy.what());
        response.headers.Set("Retry-After", "1");
    } catch (const std::exception& error) {
        // The route's pattern, not the path: paths can carry reset tokens and addresses.
        const std::string route = request.method + " " + RoutePattern(request);
        // The details go to the log and the status page; the caller gets a fixed text.
        Log("internal error on " + route + ": " + error.what());
        _status.Failed(route, error.what(), now);
        response = Response::Text(500, "Internal service error");
    }
    // Reached after failures as well, since each catch above has filled in a response.
    _status.Answered(request.method + " " + RoutePattern(request), response.status, now);
    return response;
}

// Matches the request again instead of taking the result from Route, which may have thrown before
// it had one. A path such as "/wapi/recognition_jobs/ab12" becomes "/recognition_jobs/{job}";
// unknown paths and wrong methods share "(no route)".
std::string ServiceState::RoutePattern(const Request& request) const
{
    try {
        const auto match = _router.Find(request.method, Router::Segments(request.path, _config.basePath));
        std::string pattern;
        for (const auto& segment : match.route->pattern)
            pattern += "/" + segment;
        return pattern;
    } catch (const ApiError&) {
        return "(no route)";
    }
}

std::size_t ServiceState::BodyCap(std::string_view contentType) const
{
    // With the defaults this is 4194304 + 65536 = 4259840 bytes for multipart and 65536 for
    // anything else.
    return IsMultipart(contentType) ? _config.maxAudioChunkBytes + multipartOverheadBytes
                                    : _config.maxJsonBodyBytes;
}

Response ServiceState::Route(const Request& request)
{
    // The page for people sits beside the API, not under its base path.
    if (request.path == "/status" && request.method == "GET")
        return _status.Page(_config.clock());
    const std::string contentType = request.headers.Get("Content-Type").value_or("");
    const bool multipart = IsMultipart(contentType);
    const std::size_t bodyCap = BodyCap(contentType);
    // Checked here even if a transport has done so, because in-process callers hand over the body
    // directly. It precedes routing, so an oversized body gets 413 even on an unknown path.
    if (request.body.size() > bodyCap)
        throw ApiError(413, "Request body too large (limit " + std::to_string(bodyCap) + " bytes)");

    const auto match = _router.Find(request.method, Router::Segments(request.path, _config.basePath));

    // A multipart body handed over whole is split here, so routes only see file parts.
    std::optional<Request> split;
    // Matching has already succeeded here, so a body sent to an unknown route is never parsed.
    // Files that the transport has already split are left alone.
    if (multipart && request.files.empty() && !request.body.empty()) {
        split = request;
        split->files = ParseMultipart(contentType, request.body);
        split->body.clear();
    }
    // The caller's request is const, so the split lives in a copy. The context keeps a reference
    // to it, so `split` must last until the handler returns.
    const Request& effective = split ? *split : request;

    RequestContext context { effective, match.params, std::nullopt, _config.clock(), PublicBase(request) };
    // Open routes neither sweep nor check, so their context has no session; calling Session() in
    // such a handler would throw and end as a 500.
    if (match.route->access == Router::Access::Session) {
        SweepSessions(context.now);
        context.session = _sessions.Check(effective, context.now);
    }
    return match.route->handler(context);
}

} // namespace service
