/*
 * Gives each test its own service on a copied demo database and calls it in process, without a
 * network. SetUp copies a template that is seeded on first use, and the clock is read from the
 * fixture's `now`. The helpers build on each other: a session needs a user key, and an account
 * needs a session, all requested through Call as a client would.
 */
#include "service/support/ServiceFixture.h"

#include "service/api/RandomId.h"

#include <map>
#include <mutex>

namespace service::testing {

namespace {

// A low count keeps tests that create accounts or log in from spending their time on hashing.
constexpr int fastHashIterations = 1000;

// Shared by the template and the test services, so both run with the same seed, soundtrack length
// and hash settings.
ServiceConfig ConfigFor(const std::filesystem::path& directory, Clock clock, double demoSoundtrackSeconds)
{
    ServiceConfig config;
    config.databasePath = (directory / "service.db").string();
    config.dataDirectory = (directory / "data").string();
    config.demo = true;
    config.demoSeed = 7;
    config.demoSoundtrackSeconds = demoSoundtrackSeconds;
    config.passwordHashIterations = fastHashIterations;
    config.clock = std::move(clock);
    config.log = [](std::string_view) {};
    return config;
}

// Built once per soundtrack length: the demo database the tests copy.
std::filesystem::path TemplateDatabase(double soundtrackSeconds)
{
    static std::mutex mutex;
    static std::map<double, std::unique_ptr<TempDirectory>> templates;
    // Held during the seeding as well, so a second caller waits for a finished database instead of
    // copying a partial one.
    std::lock_guard lock(mutex);
    // The first request for a length inserts a null pointer, which is what triggers the seeding
    // below.
    auto& directory = templates[soundtrackSeconds];
    if (!directory) {
        directory = std::make_unique<TempDirectory>();
        // This service is destroyed at the end of the block, so the template is closed before
        // anyone copies it.
        Service seeded(ConfigFor(
            directory->Path(), [] { return fixtureStartTime; }, soundtrackSeconds));
    }
    return directory->Path() / "service.db";
}

} // namespace

TempDirectory::TempDirectory()
    : _path(std::filesystem::temp_directory_path() / ("quorin-service-test-" + RandomHex(8)))
{
    std::filesystem::create_directories(_path);
}

TempDirectory::~TempDirectory()
{
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

ServiceConfig ServiceFixture::BaseConfig() const
{
    // The clock captures the fixture and reads `now` at each call, so a test moves time by
    // assigning to it, even with the service running.
    return ConfigFor(
        directory->Path(), [this] { return now; }, SoundtrackSeconds());
}

void ServiceFixture::SetUp()
{
    directory = std::make_unique<TempDirectory>();
    // The copy must be in place before the service is built, since that is the database it opens.
    std::filesystem::copy_file(TemplateDatabase(SoundtrackSeconds()), directory->Path() / "service.db");
    service = std::make_unique<Service>(BaseConfig());
}

void ServiceFixture::TearDown()
{
    // The service goes first because its database lies in the folder being removed.
    service.reset();
    directory.reset();
}

void ServiceFixture::Restart()
{
    // Without this reset, the assignment below would build the new service while the old one still
    // had the database open.
    service.reset();
    service = std::make_unique<Service>(BaseConfig());
}

Response ServiceFixture::Call(const std::string& method, const std::string& target, const std::string& body,
    const std::string& session, const std::string& address)
{
    Request request;
    request.method = method;
    request.SetTarget(target);
    request.body = body;
    request.clientAddress = address;
    request.headers.Set("Host", "127.0.0.1:8766");
    if (!body.empty())
        request.headers.Set("Content-Type", "application/json");
    // The session travels as a header; an empty string stands for a request without one.
    if (!session.empty())
        request.headers.Set("recognition_session", session);
    return service->Handle(request);
}

nlohmann::json ServiceFixture::Json(const Response& response)
{
    return nlohmann::json::parse(response.body);
}

std::string ServiceFixture::NewUserKey(const std::string& device)
{
    const auto reply = Call("POST", "/wapi/user_keys", nlohmann::json { { "device_id", device } }.dump());
    // ASSERT_ macros return without a value, so they can't be used in a helper that returns one. A
    // failure is recorded here and the code goes on.
    EXPECT_EQ(reply.status, 200) << reply.body;
    return Json(reply).at("guid").get<std::string>();
}

nlohmann::json ServiceFixture::NewSessionRecord(const std::string& locale, const std::string& version,
    const std::string& address, const std::string& device)
{
    // The user key is requested while this body is being built, so that call always comes first,
    // and from the default address whatever `address` says.
    nlohmann::ordered_json body { { "locale", locale }, { "user_key", NewUserKey(device) },
        { "app_version", version } };
    const auto reply = Call("POST", "/wapi/recognition_sessions", body.dump(), "", address);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return Json(reply);
}

std::string ServiceFixture::NewSession(const std::string& locale, const std::string& address)
{
    return NewSessionRecord(locale, "6.33", address).at("guid").get<std::string>();
}

// The same digest is sent on creation and on login, so the second request succeeds only if the
// first one stored it.
std::string ServiceFixture::CreateAndLogIn(
    const std::string& session, const std::string& email, const std::string& digest)
{
    nlohmann::json profile { { "allow_comms", false }, { "birthday", "1985-07-23" }, { "country_code", 724 },
        { "email", email }, { "gender", "W" }, { "hpassword", digest }, { "name", "Ana" },
        { "surname", "Puig" } };
    const auto created = Call("POST", "/wapi/user_profiles", profile.dump(), session);
    EXPECT_EQ(created.status, 201) << created.body;
    const auto login = Call("POST", "/wapi/user_profiles/by_email/" + email + "/actions/authenticate",
        nlohmann::json { { "hpassword", digest } }.dump(), session);
    EXPECT_EQ(login.status, 200) << login.body;
    return Json(login).at("guid").get<std::string>();
}

nlohmann::json ServiceFixture::FirstMedia(const std::string& session, int mediaType)
{
    const auto reply = Call("GET",
        "/wapi/media/findByMostViewed?time=7889229&media_type=" + std::to_string(mediaType)
            + "&page=0&page_size=50",
        "", session);
    EXPECT_EQ(reply.status, 200) << reply.body;
    const auto list = Json(reply);
    EXPECT_FALSE(list.empty());
    // On an empty list at() throws, which ends the test after the failure recorded above.
    return list.at(0);
}

} // namespace service::testing
