/*
 * Runs the same scripted series of API requests against a demo service on SQLite and another on
 * PostgreSQL, and compares the two transcripts line by line. TranscriptOn builds a service with a
 * fixed seed and clock, lets a Walk send its requests straight to Service::Handle without a
 * network, and appends the exported catalogue. Walk feeds guids from earlier replies into later
 * requests, so the order of its calls matters, and it masks generated guids before a reply is
 * written down.
 */
#include "cluster/PostgresServer.h"
#include "service/api/Service.h"
#include "service/catalogue/CatalogueFile.h"
#include "service/store/Database.h"
#include "service/support/ServiceFixture.h"

#include <nlohmann/json.hpp>

namespace service::testing {
namespace {

using nlohmann::json;

constexpr const char* digest = "5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8";

// Walks the API as an app does (a session, lists, pages, an account, favourites,
// texts) and writes down every reply, with the identifiers the service makes up
// replaced by their order of appearance.
class Walk {
public:
    explicit Walk(Service& service)
        : _service(service)
    {
    }

    // Sends the whole script and returns the text gathered by Call. The user key has to come
    // first, because the session request carries it, and the session guid must be stored before
    // the requests that follow, because Call sends it as a header. A failed key or session request
    // makes at("guid") throw, since Parsed then gives an array.
    std::string Transcript()
    {
        const auto key = Call("POST", "user_keys", json { { "device_id", "device-1" } }.dump());
        const std::string userKey = Parsed(key).at("guid");
        const auto session = Call("POST", "recognition_sessions",
            json { { "locale", "es_ES" }, { "user_key", userKey }, { "app_version", "6.33" } }.dump());
        _session = Parsed(session).at("guid");
        // Each type selects the detail path for the guids its list returns: -1 asks for series, 0
        // for films and 1 for chapters.
        for (int type : { -1, 0, 1 }) {
            const auto list = Get("media/findByMostViewed?time=7889229&media_type=" + std::to_string(type)
                + "&page=0&page_size=50");
            for (const auto& media : Parsed(list)) {
                const std::string guid = media.at("guid");
                Get(std::string(type == -1 ? "media/tv_series/"
                            : type == 0    ? "media/films/"
                                           : "media/tv_series_chapters/")
                    + guid);
                if (type == -1) {
                    Get("media/tv_series/" + guid + "/chapters?seasson_number=1");
                    Get("media/tv_series/" + guid
                        + "/products/findByMostViewed?time=100000&page=0&page_size=5");
                    // A series ends here: the timeline, brand and view requests below are made for
                    // films and chapters.
                    continue;
                }
                const auto timeline = Get("media/" + guid + "/ptl?page=0&page_size=8&just_outstanding=0");
                Get("media/" + guid + "/ptl?page=1&page_size=3&just_outstanding=1");
                Get("media/" + guid + "/products/findByMostViewed?time=100000&page=0&page_size=5");
                Get("brands/findByMedia?media_guid=" + guid + "&page=0&page_size=4");
                for (const auto& entry : Parsed(timeline)) {
                    const std::string product = entry.value("product_guid", "");
                    // A timeline entry may name no product; there is then nothing to look up.
                    if (product.empty())
                        continue;
                    Get("products/" + product);
                    Get("products/" + product + "/actions/view");
                    Get("products/" + product + "/purchase_links");
                }
                Get("media/" + guid + "/actions/view");
            }
        }
        // Asked after the view requests above, so whatever those changed on either engine shows up
        // in these lists.
        Get("media/findByMostViewed?time=7889229&page=0&page_size=50");
        Get("media/findByMyViewHistory?time=7889229&page=0&page_size=50");
        Get("products/findByMostViewed?time=7889229&page=0&page_size=20");
        Call("POST", "media?page=0&page_size=10", json { { "keywords", "el" } }.dump());
        Get("brands?page=0&page_size=100");
        Get("retailers?page=0&page_size=100");
        Get("country_codes?page=1&page_size=20");
        for (int id : { 1, 2, 3, 50, 99999 })
            Get("l10n_str/" + std::to_string(id));

        const json profile { { "allow_comms", false }, { "birthday", "1985-07-23" }, { "country_code", 724 },
            { "email", "ana@example.org" }, { "gender", "W" }, { "hpassword", digest }, { "name", "Ana" },
            { "surname", "Puig" } };
        Call("POST", "user_profiles", profile.dump());
        Call("POST", "user_profiles/by_email/ana@example.org/actions/authenticate",
            json { { "hpassword", digest } }.dump());
        // The products to mark come from a reply, not from fixed guids; the favourites list is
        // read back after the marks.
        const auto products = Parsed(Get("products/findByMostViewed?time=7889229&page=0&page_size=3"));
        for (const auto& product : products)
            Call("PUT", "products/" + product.at("guid").get<std::string>() + "/favorite_status?favorite=1");
        Get("products/findByFavorite?page=0&page_size=10");
        Get("media/findByMyViewHistory?time=7889229&page=0&page_size=50");
        return _transcript;
    }

private:
    static json Parsed(const Response& reply)
    {
        // An error reply becomes an empty array, so loops over it do nothing. A successful body
        // that is not JSON gives a discarded value instead of an exception, which the is_object()
        // test in Call turns away.
        return reply.status < 300 ? json::parse(reply.body, nullptr, false) : json::array();
    }

    Response Get(const std::string& path) { return Call("GET", path); }

    Response Call(const std::string& method, const std::string& path, const std::string& body = "")
    {
        Request request;
        request.method = method;
        request.SetTarget("/wapi/" + path);
        request.body = body;
        request.headers.Set("Host", "127.0.0.1:8766");
        if (!body.empty())
            request.headers.Set("Content-Type", "application/json");
        // Empty until the session reply has been read, so the first two requests go without this
        // header.
        if (!_session.empty())
            request.headers.Set("recognition_session", _session);
        auto reply = _service.Handle(request);
        // The masking works on a copy. The caller gets the untouched reply, because its real guids
        // go into later paths.
        std::string text = reply.body;
        // Guids the service makes up (keys, sessions, profiles) differ from one run to the next.
        const auto record = Parsed(reply);
        // Just the top-level guid of a POST reply is masked. Guids seen in GET replies stay as
        // they are and must therefore be equal on both engines. Naming comes before the
        // replacement, so even the first reply with a new guid shows its placeholder.
        if (method == "POST" && record.is_object() && record.contains("guid") && record["guid"].is_string())
            Name(record["guid"]);
        for (const auto& [made, name] : _names)
            for (auto at = text.find(made); at != std::string::npos; at = text.find(made))
                text.replace(at, made.size(), name);
        _transcript += method + " " + path + " -> " + std::to_string(reply.status) + " " + text + "\n";
        return reply;
    }

    // Gives a guid the next number, or leaves it alone when it already has one. The user key, made
    // first, becomes <id1> and the session <id2>, in whatever run they were made.
    void Name(const std::string& made)
    {
        for (const auto& [known, name] : _names)
            if (known == made)
                return;
        _names.emplace_back(made, "<id" + std::to_string(_names.size() + 1) + ">");
    }

    Service& _service;
    std::string _session;
    std::vector<std::pair<std::string, std::string>> _names;
    std::string _transcript;
};

// Runs one walk on `database`, an SQLite path or a PostgreSQL URL. What could differ between two
// runs for other reasons, the demo seed and the clock, is fixed here.
std::string TranscriptOn(const std::string& database, const std::filesystem::path& data)
{
    ServiceConfig config;
    config.databasePath = database;
    config.dataDirectory = data.string();
    config.demo = true;
    config.demoSeed = 7;
    config.demoSoundtrackSeconds = 0;
    config.passwordHashIterations = 1000;
    config.clock = [] { return fixtureStartTime; };
    config.log = [](std::string_view) {};
    std::string transcript;
    {
        // The inner scope destroys the service before the database is opened again for the export.
        Service service(config);
        transcript = Walk(service).Transcript();
    }
    // The catalogue as an export writes it, after the walk.
    transcript
        += catalogue::WriteCatalogue(Database::Open(database, 1)->Domains().catalogue.ExportCatalogue())
               .dump(1);
    return transcript;
}

// The whole demo service answers the same on PostgreSQL as on SQLite, reply for reply.
TEST(SameAnswers, APostgresServiceRepliesAsTheSqliteOne)
{
    auto* server = PostgresServer::Shared();
    if (!server)
        GTEST_SKIP() << "PostgreSQL tests skipped: " << PostgresServer::Unavailable();
    TempDirectory directory;
    const std::string onSqlite
        = TranscriptOn((directory.Path() / "service.db").string(), directory.Path() / "a");
    const std::string onPostgres = TranscriptOn(server->NewDatabase(), directory.Path() / "b");
    // Two empty or very short transcripts would also be equal; this makes sure the walk got
    // somewhere.
    EXPECT_GT(onSqlite.size(), 10'000u);
    // Checked on SQLite alone: the comparison below then rules out a 500 on PostgreSQL too.
    EXPECT_EQ(onSqlite.find(" -> 500 "), std::string::npos) << onSqlite;
    // Line by line, so a difference shows where it is.
    std::istringstream a(onSqlite), b(onPostgres);
    std::string lineA, lineB;
    int line = 0;
    while (std::getline(a, lineA)) {
        ++line;
        ASSERT_TRUE(std::getline(b, lineB)) << "PostgreSQL's walk ended at line " << line;
        ASSERT_EQ(lineA, lineB) << "line " << line;
    }
    // The loop ends with SQLite's last line, so extra PostgreSQL lines have to be looked for
    // separately.
    EXPECT_FALSE(std::getline(b, lineB)) << "PostgreSQL's walk goes on: " << lineB;
}

} // namespace
} // namespace service::testing
