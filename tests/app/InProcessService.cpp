/*
 * Lets the app talk to the service library in the same process, on a copy of a database seeded
 * once per test program. A request passes from the app's connection through CountingTransport,
 * which counts and times, to the in-process transport, which calls Handle. Handle records the
 * request, then looks for a canned reply, then for the single Answer, and asks the service last.
 * The database has to be in the folder before the service opens it, so the constructor copies
 * first.
 */
#include "app/InProcessService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>

#include <unistd.h>

namespace apptest {
namespace {

constexpr int fastHashIterations = 1000; // real hashing strength only slows tests
constexpr double seedTime = 1'714'550'400.0; // 2024-05-01, when the demo catalogue was "registered"

// Serves both the seeding and the running services, so the copy is opened with the same demo and
// hashing settings it was made with. The file name must match the one the template and the
// constructor use.
service::ServiceConfig ConfigFor(
    const std::filesystem::path& folder, service::Clock clock, double soundtrackSeconds)
{
    service::ServiceConfig config;
    config.databasePath = (folder / "service.db").string();
    config.dataDirectory = (folder / "service-data").string();
    config.demo = true;
    config.demoSeed = 7;
    config.demoSoundtrackSeconds = soundtrackSeconds; // 0: most tests need no fingerprints
    config.passwordHashIterations = fastHashIterations;
    config.clock = std::move(clock);
    config.log = [](std::string_view) {};
    // SendPush presents this same key.
    config.pushSenderKey = apptest::InProcessService::pushKey;
    return config;
}

// Seeding the catalogue is the slow part; it is done once per test program
// and soundtrack length, and every service starts on a copy.
class TemplateDatabase {
public:
    // Seeds on the first call for a length and returns the stored path afterwards. The reference
    // stays good until the program ends, as the map is static and its objects do not move. The map
    // has no lock, so calls must come one at a time.
    static const std::filesystem::path& Path(double soundtrackSeconds)
    {
        static std::map<double, std::unique_ptr<TemplateDatabase>> seeded;
        // A first request makes an empty entry. If seeding throws, the entry stays empty and the
        // next call tries again.
        auto& database = seeded[soundtrackSeconds];
        if (!database)
            database.reset(new TemplateDatabase(soundtrackSeconds));
        return database->m_database;
    }
    ~TemplateDatabase()
    {
        // Runs when the static map is destroyed at exit. The error code keeps a failed removal
        // from throwing out of a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    // The process id keeps test programs that run side by side apart, and the length in
    // milliseconds keeps the templates apart: 2.5 seconds ends the name in "-2500".
    explicit TemplateDatabase(double soundtrackSeconds)
        : m_folder(std::filesystem::temp_directory_path()
            / ("quorin-app-service-" + std::to_string(::getpid()) + "-"
                + std::to_string(static_cast<int>(soundtrackSeconds * 1000))))
        , m_database(m_folder / "service.db")
    {
        std::filesystem::create_directories(m_folder);
        // Constructing the service fills the database. It is destroyed at the end of this block,
        // so the file is copied only after the service has let go of it.
        service::Service seeding(ConfigFor(
            m_folder, [] { return seedTime; }, soundtrackSeconds));
    }

    // Must stay declared before m_database, whose initial value is built from it.
    std::filesystem::path m_folder;
    std::filesystem::path m_database;
};

// This thread's CPU time: what answering costs the caller, whatever else
// the machine runs.
double ThreadSeconds()
{
    // The clock belongs to the calling thread, so only the difference of two readings on one
    // thread means anything.
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// "https://host:port/wapi/x?y=1" -> "/wapi/x?y=1"
std::string TargetOf(const std::string& url)
{
    const auto scheme = url.find("://");
    const auto pathStart = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return pathStart == std::string::npos ? "/" : url.substr(pathStart);
}

} // namespace

// The handler is set up while m_service is still null, so no request may be sent before the body
// has run.
InProcessService::InProcessService(engine::MainThreadQueue& mainThread, const std::filesystem::path& folder,
    Clock clock, double soundtrackSeconds)
    : m_transport(mainThread, [this](const platform::HttpRequest& request) { return Handle(request); })
{
    std::filesystem::create_directories(folder);
    // A database already in the folder is kept, so a second service on the same folder carries on
    // with the first one's data.
    std::filesystem::copy_file(TemplateDatabase::Path(soundtrackSeconds), folder / "service.db",
        std::filesystem::copy_options::skip_existing);
    m_service = std::make_unique<service::Service>(ConfigFor(folder, std::move(clock), soundtrackSeconds));
}

// Members go in reverse order of declaration: the connection before the transports it uses, and
// the service after them.
InProcessService::~InProcessService() = default;

InProcessService::CountingTransport::CountingTransport(
    InProcessService& owner, platform::HttpTransport& inner)
    : m_owner(owner)
    , m_inner(inner)
{
}

// Counts a request only while a watch is set and its URL contains the fragment; others pass
// through untouched. The completion keeps a reference into the owner, which must therefore outlive
// the replies under way.
void InProcessService::CountingTransport::Send(platform::HttpRequest request, Completion onCompleted)
{
    InFlightCount& counted = m_owner.m_inFlight;
    // An empty fragment means no watch. Without this check it would be found in every URL.
    const bool watched = !counted.fragment.empty() && request.url.find(counted.fragment) != std::string::npos;
    if (!watched) {
        m_inner.Send(std::move(request), std::move(onCompleted));
        return;
    }
    // Raises the current count first, so the peak includes this request: with one under way, a
    // second makes both numbers 2.
    counted.most = std::max(counted.most, ++counted.now);
    m_inner.Send(std::move(request),
        [&counted, watch = counted.watch, onCompleted = std::move(onCompleted)](
            platform::HttpResponse response) {
            // The count drops before the app's callback runs, so a follow-up request sent from it
            // does not overlap with this one. A reply from an earlier watch changes nothing.
            if (counted.watch == watch)
                --counted.now;
            if (onCompleted)
                onCompleted(std::move(response));
        });
}

void InProcessService::CountingTransport::DecodePicture(
    std::vector<std::uint8_t> bytes, PictureDecoded onDecoded)
{
    // The measurement covers the job because the inner transport does it within this call.
    const double started = ThreadSeconds();
    m_inner.DecodePicture(std::move(bytes), std::move(onDecoded));
    m_owner.m_workerSeconds += ThreadSeconds() - started;
}

void InProcessService::CountingTransport::RunInBackground(std::function<void()> job)
{
    const double started = ThreadSeconds();
    m_inner.RunInBackground(std::move(job));
    m_owner.m_workerSeconds += ThreadSeconds() - started;
}

void InProcessService::WatchInFlight(std::string fragment)
{
    // The new number is worked out from the old one before the assignment. An empty fragment ends
    // the watch.
    m_inFlight = { std::move(fragment), m_inFlight.watch + 1, 0, 0 };
}

// Goes straight to the service, not through the transport, so the message is not among the
// recorded requests, meets no canned reply and is answered at once.
int InProcessService::SendPush(const std::string& token,
    const std::vector<std::pair<std::string, std::string>>& data, const std::string& sender)
{
    // Starts as an object so that empty data is sent as {} and not as null. A repeated key keeps
    // its last value.
    nlohmann::ordered_json entries = nlohmann::ordered_json::object();
    for (const auto& [key, value] : data)
        entries[key] = value;
    service::Request request;
    request.method = "POST";
    request.SetTarget("/wapi/push_messages");
    request.headers.Set("Authorization", std::string("Bearer ") + pushKey);
    request.headers.Set("Content-Type", "application/json");
    request.body
        = nlohmann::ordered_json { { "token", token }, { "sender", sender }, { "data", entries } }.dump();
    return m_service->Handle(request).status;
}

// Requests answered by canned replies count too, since Handle records them first.
int InProcessService::RequestsTo(const std::string& fragment) const
{
    int count = 0;
    for (const Seen& seen : m_seen)
        count += seen.target.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

// Holds one answer at a time: a second call replaces the first.
void InProcessService::Answer(std::string fragment, int status, std::string text)
{
    m_answerFragment = std::move(fragment);
    m_answerStatus = status;
    m_answerText = std::move(text);
}

void InProcessService::ClearAnswers()
{
    // The empty fragment alone switches the answer off; the old status and text are then not
    // looked at.
    m_answerFragment.clear();
}

void InProcessService::ReplyTo(std::string pathEnd, int status, std::string text)
{
    // Handle takes the first match, so of two replies for the same ending the earlier one wins.
    m_replies.push_back({ std::move(pathEnd), status, std::move(text) });
}

void InProcessService::ClearReplies()
{
    m_replies.clear();
}

platform::HttpResponse InProcessService::Handle(const platform::HttpRequest& request)
{
    const std::string target = TargetOf(request.url);
    m_seen.push_back({ request.method, target, std::string(request.body.begin(), request.body.end()) });
    platform::HttpResponse response;
    // "/wapi/x?y=1" becomes "/wapi/x"; without a question mark the whole target is kept.
    const std::string path = target.substr(0, target.find('?'));
    for (const CannedReply& reply : m_replies) {
        if (path.ends_with(reply.pathEnd)) {
            response.status = reply.status;
            response.body.assign(reply.text.begin(), reply.text.end());
            response.headers.Set("Content-Type", "application/json");
            return response;
        }
    }
    // Unlike the replies above, this looks at the query as well, and it sets no content type.
    if (!m_answerFragment.empty() && target.find(m_answerFragment) != std::string::npos) {
        response.status = m_answerStatus;
        response.body.assign(m_answerText.begin(), m_answerText.end());
        return response;
    }
    service::Request serviceRequest;
    serviceRequest.method = request.method;
    serviceRequest.SetTarget(target);
    for (const auto& [name, value] : request.headers.fields())
        serviceRequest.headers.Set(name, value);
    serviceRequest.body.assign(request.body.begin(), request.body.end());
    // Matches the https base URL the app is given.
    serviceRequest.secure = true;
    serviceRequest.clientAddress = m_clientAddress;
    // Only the service's own work is timed; canned answers have returned by now.
    const double started = ThreadSeconds();
    const service::Response reply = m_service->Handle(serviceRequest);
    m_answeringSeconds += ThreadSeconds() - started;
    response.status = reply.status;
    response.body.assign(reply.body.begin(), reply.body.end());
    // The content type is the one header of the service's reply that is passed on.
    response.headers.Set("Content-Type", reply.contentType);
    return response;
}

} // namespace apptest
