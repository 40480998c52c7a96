/*
 * Sends malformed, hostile and out-of-range requests to the service and checks that it turns them
 * down with a readable 4xx reply while the database stays as it was. SetUp logs a profile in and
 * opens a recognition job, so a case can combine real identifiers with one bad value. Most tests
 * describe their requests as BadRequest records and hand them to ExpectRefused, which sends them
 * one by one and compares database snapshots from before and after the batch. The email check and
 * the round trip of free text use Call directly, because some of their replies are meant to
 * succeed.
 */
#include "service/support/DatabaseSnapshot.h"
#include "service/support/ServiceFixture.h"

namespace service::testing {
namespace {

using nlohmann::json;

// The hash the fixture's profile is created with. Sending it in other requests keeps their hash
// fields well formed, so a refusal has to come from the part under test.
constexpr const char* digest = "5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8";

// Filled by brace lists in the tables below, so the order of the fields matters. A list of method,
// target and body leaves the JSON content type and the valid session at their defaults; to choose
// a session kind, the content type has to be written out first.
struct BadRequest {
    std::string method;
    std::string target;
    std::string body;
    std::string contentType { "application/json" };
    enum class SessionKind { Valid, Missing, Unknown } sessionKind { SessionKind::Valid };
};

class BadInput : public ServiceFixture {
protected:
    // The order matters: the profile is logged in on the session, and the job and the film are
    // requested with it. A fatal failure here makes GoogleTest skip the test body, so tests can
    // rely on the identifiers being set.
    void SetUp() override
    {
        ServiceFixture::SetUp();
        session = NewSession();
        profile = CreateAndLogIn(session, "ana@example.org", digest);
        const auto job = Call("POST", "/wapi/recognition_jobs", "", session);
        ASSERT_EQ(job.status, 200);
        jobGuid = Json(job).at("guid");
        // A page of one entry is enough, since the tests need some existing film and not a
        // particular one. at(0) throws if the list is empty.
        film = Json(Call("GET", "/wapi/media/findByMostViewed?media_type=0&page=0&page_size=1", "", session))
                   .at(0)
                   .at("guid");
    }

    // Builds the request by hand so that a case controls the session header and the content type
    // separately. SessionKind::Missing matches neither session branch and so sends no session
    // header.
    Response Send(const BadRequest& bad)
    {
        Request request;
        request.method = bad.method;
        request.SetTarget(bad.target);
        request.body = bad.body;
        request.clientAddress = "127.0.0.1";
        // A case without a body sends no Content-Type, even though contentType still holds its
        // default.
        if (!bad.body.empty())
            request.headers.Set("Content-Type", bad.contentType);
        if (bad.sessionKind == BadRequest::SessionKind::Valid)
            request.headers.Set("recognition_session", session);
        else if (bad.sessionKind == BadRequest::SessionKind::Unknown)
            request.headers.Set("recognition_session", "' OR '1'='1");
        return service->Handle(request);
    }

    // Each refused request: a 4xx, a text that says something, and no trace in the database.
    void ExpectRefused(const std::vector<BadRequest>& cases)
    {
        // Taken once per batch, so whatever a test stored beforehand belongs to the baseline. A
        // difference at the end tells that some case wrote, but not which one.
        const std::string before = DatabaseSnapshot(BaseConfig().databasePath);
        for (const auto& bad : cases) {
            const auto reply = Send(bad);
            // EXPECT instead of ASSERT lets the remaining cases run after a failure; the streamed
            // method, target and body identify the case.
            EXPECT_GE(reply.status, 400) << bad.method << " " << bad.target << " " << bad.body;
            EXPECT_LT(reply.status, 500) << bad.method << " " << bad.target << ": " << reply.body;
            // An empty body or a bare status such as "404" is too short to pass. The content type
            // below is matched as a prefix, so a parameter such as a charset may follow it.
            EXPECT_GE(reply.body.size(), 8u) << bad.method << " " << bad.target;
            // Texts for the app; the browser page of the reset link answers in HTML.
            EXPECT_TRUE(
                reply.contentType.rfind("text/plain", 0) == 0 || reply.contentType.rfind("text/html", 0) == 0)
                << bad.target;
        }
        EXPECT_EQ(DatabaseSnapshot(BaseConfig().databasePath), before);
    }

    std::string session;
    std::string profile;
    std::string jobGuid;
    std::string film;
};

// These go into the target as they stand, without escaping. Some are raw characters and others are
// percent escapes: a%2Fb hides a slash inside one segment, %25 is an encoded percent sign, and a
// lone % is an incomplete escape. An addition must not match a real identifier, or the refusal
// tests no longer hold.
const std::vector<std::string> hostileSegments { "' OR 1=1 --", "x'; DROP TABLE media; --",
    "../../etc/passwd", "..", "%2E%2E%2F%2E%2E%2Fservice.db", "a%2Fb", "%2F", "%00", "%25", "\" OR \"\"=\"",
    "*", "%" };

TEST_F(BadInput, HostilePathSegmentsAreUnknownIdentifiers)
{
    // Each entry is a method, one blank and a target, with {} where an identifier goes. The 28
    // templates and 12 segments give 336 requests.
    const std::vector<std::string> templates { "GET /wapi/media/films/{}", "GET /wapi/media/tv_series/{}",
        "GET /wapi/media/tv_series_chapters/{}", "GET /wapi/media/tv_series/{}/chapters?seasson_number=1",
        "GET /wapi/media/{}/actions/view", "GET /wapi/media/{}/products/findByMostViewed?page=0&page_size=5",
        "GET /wapi/media/tv_series/{}/products/findByMostViewed?page=0&page_size=5",
        "GET /wapi/media/{}/ptl?page=0&page_size=5&just_outstanding=0", "GET /wapi/products/{}",
        "GET /wapi/products/{}/purchase_links", "GET /wapi/products/{}/purchase_links/{}/actions/click",
        "GET /wapi/products/{}/actions/view", "GET /wapi/products/{}/favorite_status",
        "PUT /wapi/products/{}/favorite_status?favorite=1", "GET /wapi/brands/{}", "GET /wapi/retailers/{}",
        "GET /wapi/user_profiles/{}", "PUT /wapi/user_profiles/{}/password", "DELETE /wapi/user_profiles/{}",
        "POST /wapi/user_profiles/by_email/{}/actions/authenticate",
        "GET /wapi/user_profiles/by_email/{}/actions/send_forgotten_password_mail", "GET /wapi/l10n_str/{}",
        "GET /wapi/recognition_jobs/{}", "GET /wapi/recognition_jobs/{}/results", "GET /wapi/pictures/{}",
        "GET /wapi/demo/audio/{}", "GET /wapi/password_reset/{}",
        "GET /wapi/brands/findByMedia?media_guid={}" };
    std::vector<BadRequest> cases;
    for (const auto& pattern : templates) {
        const auto blank = pattern.find(' ');
        for (const auto& segment : hostileSegments) {
            std::string target = pattern.substr(blank + 1);
            // Puts the same segment into every placeholder, so the click template gets it as both
            // product and link. The search restarts from the front after each replacement and ends
            // because no segment contains {}.
            for (auto at = target.find("{}"); at != std::string::npos; at = target.find("{}"))
                target.replace(at, 2, segment);
            const std::string method = pattern.substr(0, blank);
            std::string body;
            // This endpoint and the password change get a well-formed body; without one, the
            // refusal could be about the body and say nothing about the segment.
            if (target.find("authenticate") != std::string::npos)
                body = json { { "hpassword", digest } }.dump();
            // The method check matters because the GET target /wapi/password_reset/ also contains
            // "/password".
            if (target.find("/password") != std::string::npos && method == "PUT")
                body = json { { "new_password_hash", digest }, { "old_password_hash", digest } }.dump();
            cases.push_back(BadRequest { method, target, body });
        }
    }
    ExpectRefused(cases);
    // Still all there.
    EXPECT_EQ(Call("GET", "/wapi/media/films/" + film, "", session).status, 200);
    // The DELETE template has run with all twelve segments on this session, so finding the profile
    // shows that none of them reached it.
    EXPECT_EQ(Call("GET", "/wapi/user_profiles/" + profile, "", session).status, 200);
}

// ExpectRefused does not fit here, because a 200 is acceptable as long as its message is not
// "Exists". Otherwise the reply has to be 400 or 404.
TEST_F(BadInput, TheEmailCheckAnswersNotFoundForHostileAddresses)
{
    for (const auto& segment : hostileSegments) {
        const auto reply = Call("GET", "/wapi/user_profiles/by_email/" + segment + "/exists", "", session);
        if (reply.status == 200)
            EXPECT_NE(Json(reply).at("message"), "Exists") << segment;
        else
            EXPECT_TRUE(reply.status == 400 || reply.status == 404) << segment << " " << reply.status;
    }
    // An address with an encoded slash stays one segment and is looked up whole.
    Call("POST", "/wapi/user_profiles",
        json { { "email", "a/b@example.org" }, { "hpassword", digest } }.dump(), session);
    EXPECT_EQ(
        Json(Call("GET", "/wapi/user_profiles/by_email/a%2Fb@example.org/exists", "", session)).at("message"),
        "Exists");
    EXPECT_EQ(Call("GET", "/wapi/user_profiles/by_email/a/b@example.org/exists", "", session).status, 404);
}

TEST_F(BadInput, MalformedBodiesAndWrongTypes)
{
    // A real key, so that the session cases with a wrong locale or app_version type are not
    // refused for their key. It is made before ExpectRefused takes its snapshot.
    const std::string key = NewUserKey();
    ExpectRefused({
        { "POST", "/wapi/user_keys", "{", "application/json", BadRequest::SessionKind::Missing },
        { "POST", "/wapi/user_keys", "[]", "application/json", BadRequest::SessionKind::Missing },
        { "POST", "/wapi/user_keys", R"({"device_id": 5})", "application/json",
            BadRequest::SessionKind::Missing },
        { "POST", "/wapi/user_keys", R"({"device_id": ""})", "application/json",
            BadRequest::SessionKind::Missing },
        { "POST", "/wapi/user_keys", R"({"device":"x"})", "application/json",
            BadRequest::SessionKind::Missing },
        { "POST", "/wapi/user_keys", "", "application/json", BadRequest::SessionKind::Missing },
        { "POST", "/wapi/recognition_sessions",
            R"({"locale":"es_ES","user_key":")" + key + R"(","app_version":6.33})", "application/json",
            BadRequest::SessionKind::Missing },
        { "POST", "/wapi/recognition_sessions",
            R"({"locale":["es_ES"],"user_key":")" + key + R"(","app_version":"6.33"})", "application/json",
            BadRequest::SessionKind::Missing },
        { "POST", "/wapi/recognition_sessions",
            R"({"locale":"es_ES","user_key":"' OR 1=1 --","app_version":"6.33"})", "application/json",
            BadRequest::SessionKind::Missing },
        { "POST", "/wapi/media?page=0&page_size=10", R"({"keywords": 3})" },
        { "POST", "/wapi/media?page=0&page_size=10", "not json" },
        { "POST", "/wapi/user_profiles", R"({"email":"b@example.org","hpassword":"plain-password"})" },
        { "POST", "/wapi/user_profiles",
            R"({"email":"b@example.org","hpassword":")" + std::string(digest) + R"(","allow_comms":"yes"})" },
        { "POST", "/wapi/user_profiles",
            R"({"email":"b@example.org","hpassword":")" + std::string(digest)
                + R"(","country_code":"724"})" },
        { "POST", "/wapi/user_profiles",
            R"({"email":"b@example.org","hpassword":")" + std::string(digest) + R"(","country_code":1.5})" },
        { "POST", "/wapi/user_profiles",
            R"({"email":"b@example.org","hpassword":")" + std::string(digest)
                + R"(","country_code":99999999999})" },
        { "POST", "/wapi/user_profiles",
            R"({"email":"b@example.org","hpassword":")" + std::string(digest)
                + R"(","birthday":"23/07/1985"})" },
        { "POST", "/wapi/user_profiles",
            R"({"email":"not an address","hpassword":")" + std::string(digest) + R"("})" },
        { "POST", "/wapi/user_profiles",
            R"({"email":"' OR 1=1 --","hpassword":")" + std::string(digest) + R"("})" },
        { "POST", "/wapi/user_profiles", R"({"hpassword":")" + std::string(digest) + R"("})" },
        { "PUT", "/wapi/user_profiles/" + profile, R"({"name": {"first": "Ana"}})" },
        { "PUT", "/wapi/user_profiles/" + profile + "/password",
            R"({"new_password_hash": null, "old_password_hash": null})" },
        { "POST", "/wapi/user_profiles/by_email/ana@example.org/actions/authenticate",
            R"({"hpassword": true})" },
    });
}

TEST_F(BadInput, BadQueryValues)
{
    // The film exists, so a refusal of these targets is about the query and not about the guid.
    const std::string timeline = "/wapi/media/" + film + "/ptl";
    // Besides values that are too small, too large or not numeric, the table has spellings that
    // general parsers accept: strtod reads both 1e3 and nan as numbers. %ZZ is an escape without
    // hex digits.
    ExpectRefused({
        { "GET", timeline + "?page=-1&page_size=5" },
        { "GET", timeline + "?page=abc&page_size=5" },
        { "GET", timeline + "?page=0&page_size=0" },
        { "GET", timeline + "?page=0&page_size=100000" },
        { "GET", timeline + "?page=0&page_size=5&just_outstanding=2" },
        { "GET", timeline + "?page=99999999999&page_size=5" },
        { "GET", "/wapi/media/findByMostViewed?time=-5&page=0&page_size=5" },
        { "GET", "/wapi/media/findByMostViewed?time=1e3&page=0&page_size=5" },
        { "GET", "/wapi/media/findByMostViewed?media_type=5&page=0&page_size=5" },
        { "GET", "/wapi/media/findByMostViewed?media_type=' OR 1=1&page=0&page_size=5" },
        { "GET", "/wapi/media/findByMostRecentlyAdded?time=%ZZ&page=0&page_size=5" },
        { "GET", "/wapi/products/findByFavorite?page=0&page_size=-3" },
        { "PUT", "/wapi/products/x/favorite_status?favorite=yes" },
        { "GET", "/wapi/demo/audio/" + film + "?from=0&seconds=100000" },
        { "GET", "/wapi/demo/audio/" + film + "?from=-1&seconds=1" },
        { "GET", "/wapi/demo/audio/" + film + "?from=0&seconds=nan" },
        { "POST", "/wapi/recognition_jobs/" + jobGuid + "/recognition_chunks?chunk_order=-1" },
        { "POST", "/wapi/recognition_jobs/" + jobGuid + "/recognition_chunks?chunk_order=x" },
    });
}

TEST_F(BadInput, SessionHeaderMissingOrUnknown)
{
    std::vector<BadRequest> cases;
    // Two kinds times seven requests give 14 cases. The film, job and profile guids are real,
    // which leaves the session header as the fault.
    for (const auto kind : { BadRequest::SessionKind::Missing, BadRequest::SessionKind::Unknown }) {
        // The vector type is spelled out because the list mixes literals and std::string, from
        // which no common element type can be deduced.
        for (const std::string& target : std::vector<std::string> { "/wapi/l10n_str/3",
                 "/wapi/media/films/" + film, "/wapi/random_phrases",
                 "/wapi/products/findByFavorite?page=0&page_size=5", "/wapi/recognition_jobs/" + jobGuid })
            cases.push_back({ "GET", target, "", "application/json", kind });
        cases.push_back({ "POST", "/wapi/recognition_jobs", "", "application/json", kind });
        // If the profile were removed in spite of a 4xx reply, the snapshot comparison would show
        // it.
        cases.push_back({ "DELETE", "/wapi/user_profiles/" + profile, "", "application/json", kind });
    }
    ExpectRefused(cases);
}

TEST_F(BadInput, UnknownEndpointsMethodsOversizedBodiesAndMultipartWithoutTheFile)
{
    const std::string boundary = "----quorin-test";
    // A complete multipart body: each delimiter is "--" plus the boundary, and the last one has
    // "--" appended. Its one part is named other instead of audio_chunk.
    const std::string withoutFile = "--" + boundary
        + "\r\nContent-Disposition: form-data; name=\"other\"; filename=\"a.wav\"\r\n"
        + "Content-Type: audio/mpeg\r\n\r\nRIFF....\r\n--" + boundary + "--\r\n";
    // Uses the audio_chunk name but breaks off without the closing delimiter.
    const std::string brokenMultipart
        = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"audio_chunk\"\r\n\r\nno end";
    // The two keyword searches differ in scale, 70 * 1024 = 71680 letters against 300, and both
    // have to be refused. The chunk with body "x" declares multipart without a boundary parameter,
    // so nothing says where its parts would begin.
    ExpectRefused({
        { "GET", "/wapi/nothing/here" },
        { "GET", "/other/media/films/" + film },
        { "GET", "/wapi" },
        { "PATCH", "/wapi/media/films/" + film },
        { "DELETE", "/wapi/media/films/" + film },
        { "GET", "/wapi/media/films/" },
        { "GET", "/wapi/media/films/a/b" },
        { "POST", "/wapi/media?page=0&page_size=5",
            json { { "keywords", std::string(70 * 1024, 'a') } }.dump() },
        { "POST", "/wapi/media?page=0&page_size=5", json { { "keywords", std::string(300, 'a') } }.dump() },
        { "POST", "/wapi/recognition_jobs/" + jobGuid + "/recognition_chunks?chunk_order=0", withoutFile,
            "multipart/form-data; boundary=" + boundary },
        { "POST", "/wapi/recognition_jobs/" + jobGuid + "/recognition_chunks?chunk_order=0", brokenMultipart,
            "multipart/form-data; boundary=" + boundary },
        { "POST", "/wapi/recognition_jobs/" + jobGuid + "/recognition_chunks?chunk_order=0", "x",
            "multipart/form-data" },
        { "POST", "/wapi/recognition_jobs/" + jobGuid + "/recognition_chunks?chunk_order=0&media_guid=nope",
            withoutFile, "multipart/form-data; boundary=" + boundary },
    });
}

TEST_F(BadInput, MetacharactersInFreeTextAreKeptVerbatim)
{
    // Combines quotes, a statement end, an SQL comment marker, path steps and the LIKE wildcards %
    // and _, so escaping or stripping of one of them changes the stored text.
    const std::string name = "Robert'); DROP TABLE profiles;-- ../../\"%_";
    const auto reply = Call("PUT", "/wapi/user_profiles/" + profile,
        json { { "name", name }, { "surname", "../../etc/passwd" } }.dump(), session);
    ASSERT_EQ(reply.status, 200) << reply.body;
    // Read back with a separate request, so the comparison is with what the service kept and not
    // with the reply to the PUT.
    const auto read = Json(Call("GET", "/wapi/user_profiles/" + profile, "", session));
    EXPECT_EQ(read.at("name"), name);
    EXPECT_EQ(read.at("surname"), "../../etc/passwd");
    const auto search = Call(
        "POST", "/wapi/media?page=0&page_size=5", json { { "keywords", "' OR 1=1 --" } }.dump(), session);
    EXPECT_EQ(search.status, 200);
    // If the keywords became part of the SQL condition, OR 1=1 would match rows; an empty list
    // shows they were searched for as text.
    EXPECT_EQ(Json(search), json::array());
}

} // namespace
} // namespace service::testing
