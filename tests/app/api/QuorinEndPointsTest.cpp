/*
 * Checks the requests that the endpoint functions prepare: method, path, query, headers, body and
 * cache flag. Awaiting an endpoint's result gives the prepared request, which APIRequester then
 * sends to an in-process transport. The handler there stores each request and answers 200 with an
 * empty JSON object, so the tests read what really arrived. Session, locale and version come from
 * the fixture's context, while the recognition job is static state that a test sets before it
 * prepares a request. A table covers the plain endpoints; separate tests cover escaping, identity
 * requests, audio chunks and failures.
 */
#include "app/net/PipelineHarness.h"

#include "app/api/QuorinEndPoints.h"
#include "app/net/RequestFailed.h"

#include "platform/http/InProcessTransport.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace quorin;
using namespace pipelinetest;
using ::testing::HasSubstr;

namespace {

// Every prepared request is sent to an in-process handler that keeps what
// arrived, so the tests read the requests as the service would.
class QuorinEndPointsTest : public PipelineFixture {
protected:
    QuorinEndPointsTest()
    {
        baseUrl = "https://service.test:8766/wapi";
        // The transport is a member, so it is complete before this body runs, although it is
        // declared further down.
        UseTransport(transport);
    }

    // Preparing and sending are two awaits: the first settles headers and session, the second puts
    // the request on the transport. It is returned by value, so a later send that makes the vector
    // grow does not affect it.
    platform::HttpRequest Sent(QuorinEndPoints::Request prepare)
    {
        auto request = Await(std::move(prepare));
        Await(APIRequester::Instance().SendRequestWithoutValidations(request));
        if (received.empty())
            throw std::runtime_error("nothing was sent");
        return received.back();
    }

    // The URL after the base URL.
    std::string Target(QuorinEndPoints::Request prepare)
    {
        const std::string url = Sent(std::move(prepare)).url;
        return url.substr(baseUrl.size());
    }

    // Declared before the transport, whose handler appends to it, so it is built first and
    // destroyed last.
    std::vector<platform::HttpRequest> received;
    platform::InProcessTransport transport { engine.mainThreadQueue(),
        [this](const platform::HttpRequest& request) {
            received.push_back(request);
            platform::HttpResponse response;
            response.status = 200;
            response.body = { '{', '}' };
            return response;
        } };
};

TEST_F(QuorinEndPointsTest, MediaTypeFiltersFollowEachListsRule)
{
    // In this list -1 is a value to send, and -2 is what leaves the filter out.
    EXPECT_EQ(Target(QuorinEndPoints::GetMostSeenMedia("7889229", 0, 50, -1)),
        "/media/findByMostViewed?time=7889229&media_type=-1&page=0&page_size=50");
    EXPECT_EQ(Target(QuorinEndPoints::GetMostSeenMedia("7889229", 1, 8, -2)),
        "/media/findByMostViewed?time=7889229&page=1&page_size=8");
    // In this list -1 already leaves the filter out. The next case shows that 0 is a real filter
    // and is not mistaken for a missing one.
    EXPECT_EQ(Target(QuorinEndPoints::GetMostRecentlyAddedMedia("31556926", 0, 8, -1)),
        "/media/findByMostRecentlyAdded?time=31556926&page=0&page_size=8");
    EXPECT_EQ(Target(QuorinEndPoints::GetMostRecentlyAddedMedia("31556926", 0, 8, 0)),
        "/media/findByMostRecentlyAdded?time=31556926&media_type=0&page=0&page_size=8");
    // The view history drops the filter for -2, as the most seen list does, and sends other kinds
    // such as 1.
    EXPECT_EQ(Target(QuorinEndPoints::GetUsersMostSeenMedia("31556926", 2, 8, -2)),
        "/media/findByMyViewHistory?time=31556926&page=2&page_size=8");
    EXPECT_EQ(Target(QuorinEndPoints::GetUsersMostSeenMedia("31556926", 2, 8, 1)),
        "/media/findByMyViewHistory?time=31556926&media_type=1&page=2&page_size=8");
}

struct EndpointCase {
    // Becomes the end of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    std::string name;
    // A function and not a finished request, because the table is built before any fixture exists.
    // The call happens inside the test, once the context and the recognition job are set.
    std::function<QuorinEndPoints::Request()> prepare;
    std::string method;
    std::string target;
    // The expected canCache of the prepared request.
    bool cached;
};

// Without it gtest names each case by a byte dump of the struct, heap
// addresses included, which differs from build to build.
void PrintTo(const EndpointCase& c, std::ostream* out)
{
    *out << c.method << " " << c.target;
}

// Joins the fixture with the table's parameter, so that the cases share the transport and helpers
// while the plain tests need no parameter.
class EndpointTableTest : public QuorinEndPointsTest, public ::testing::WithParamInterface<EndpointCase> { };

TEST_P(EndpointTableTest, MethodPathQueryAndCacheFlag)
{
    const EndpointCase& c = GetParam();
    // Has to be set before the request is prepared, because the recognition paths take the job
    // from here. The other cases do not use it.
    QuorinEndPoints::recognition_job = "job7";
    auto request = Await(c.prepare());
    // Read from the prepared request, since the flag cannot be seen in what arrives at the
    // transport.
    EXPECT_EQ(request->canCache, c.cached);
    EXPECT_EQ(request->method(), c.method);
    Await(APIRequester::Instance().SendRequestWithoutValidations(request));
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().method, c.method);
    EXPECT_EQ(received.back().url.substr(baseUrl.size()), c.target);
    // Each case in the table must carry the fixture's session. The requests that go without one
    // have a test of their own below.
    EXPECT_EQ(received.back().headers.Get("recognition_session"), "s1");
}

using Q = QuorinEndPoints;

// Being a GET is not enough to be cached. Views and clicks are GETs that report something, and a
// cached reply would keep them from reaching the service; job status, favourites and profiles can
// change between two calls. Chapter and SerieChapter are two functions that must make the same
// request. A boolean favourite is sent as 1 or 0, and the plus and the at sign of an email address
// stay as they are in the path.
INSTANTIATE_TEST_SUITE_P(Catalogue, EndpointTableTest,
    ::testing::Values(EndpointCase { "RecognitionJob", [] { return Q::PostRecognitionJob(); }, "POST",
                          "/recognition_jobs", false },
        EndpointCase { "RecognitionStatus", [] { return Q::GetRecognitionStatus(); }, "GET",
            "/recognition_jobs/job7", false },
        EndpointCase { "RecognitionResults", [] { return Q::GetRecognitionResults(); }, "GET",
            "/recognition_jobs/job7/results", false },
        EndpointCase { "TextSearch", [] { return Q::PostTextSearch("dune", 0, 20); }, "POST",
            "/media?page=0&page_size=20", false },
        EndpointCase { "Film", [] { return Q::GetFilm("f1"); }, "GET", "/media/films/f1", true },
        EndpointCase { "Serie", [] { return Q::GetSerie("t1"); }, "GET", "/media/tv_series/t1", true },
        EndpointCase { "Chapter", [] { return Q::GetTVSerieChapter("c1"); }, "GET",
            "/media/tv_series_chapters/c1", true },
        EndpointCase { "SerieChapter", [] { return Q::GetSerieChapter("c1"); }, "GET",
            "/media/tv_series_chapters/c1", true },
        EndpointCase { "Episodes", [] { return Q::GetSerieEpisodes("t1", 3); }, "GET",
            "/media/tv_series/t1/chapters?seasson_number=3", true },
        EndpointCase { "MediaView", [] { return Q::GetMediaClickViewNotification("f1"); }, "GET",
            "/media/f1/actions/view", false },
        EndpointCase { "MostSeenProducts", [] { return Q::GetMostSeenProducts("f1", "31556926", 0, 10); },
            "GET", "/media/f1/products/findByMostViewed?time=31556926&page=0&page_size=10", true },
        EndpointCase { "SerieProducts", [] { return Q::GetMostTVSerieSeenProducts("t1", "31556926", 1, 10); },
            "GET", "/media/tv_series/t1/products/findByMostViewed?time=31556926&page=1&page_size=10", true },
        EndpointCase { "Timeline", [] { return Q::GetTimelineProducts("f1", 2, 100, 0); }, "GET",
            "/media/f1/ptl?page=2&page_size=100&just_outstanding=0", true },
        EndpointCase { "UsersProducts", [] { return Q::GetUsersMostSeenProducts("86400", 0, 5); }, "GET",
            "/products/findByMostViewed?time=86400&page=0&page_size=5", true },
        EndpointCase { "Product", [] { return Q::GetProduct("p1"); }, "GET", "/products/p1", true },
        EndpointCase { "PurchaseLinks", [] { return Q::GetPurchaseLinks("p1"); }, "GET",
            "/products/p1/purchase_links", true },
        EndpointCase { "LinkClick", [] { return Q::GetProductClickLinkNotification("p1", "l1"); }, "GET",
            "/products/p1/purchase_links/l1/actions/click", false },
        EndpointCase { "ProductView", [] { return Q::GetProductClickViewNotification("p1"); }, "GET",
            "/products/p1/actions/view", false },
        EndpointCase { "Favourites", [] { return Q::GetFavoriteProducts(0, 10); }, "GET",
            "/products/findByFavorite?page=0&page_size=10", false },
        EndpointCase { "FavouriteStatus", [] { return Q::GetFavoriteStatus("p1"); }, "GET",
            "/products/p1/favorite_status", false },
        EndpointCase { "SetFavourite", [] { return Q::SetFavoriteStatus("p1", true); }, "PUT",
            "/products/p1/favorite_status?favorite=1", false },
        EndpointCase { "UnsetFavourite", [] { return Q::SetFavoriteStatus("p1", false); }, "PUT",
            "/products/p1/favorite_status?favorite=0", false },
        EndpointCase { "Brand", [] { return Q::GetBrand("b1"); }, "GET", "/brands/b1", true },
        EndpointCase {
            "Brands", [] { return Q::GetBrands(0, 10); }, "GET", "/brands?page=0&page_size=10", true },
        EndpointCase { "MediaBrands", [] { return Q::GetMediaBrands("f1", 0, 10); }, "GET",
            "/brands/findByMedia?media_guid=f1&page=0&page_size=10", true },
        EndpointCase { "Retailer", [] { return Q::GetRetailer("r1"); }, "GET", "/retailers/r1", true },
        EndpointCase { "Retailers", [] { return Q::GetRetailers(1, 10); }, "GET",
            "/retailers?page=1&page_size=10", true },
        EndpointCase { "Countries", [] { return Q::GetCountryCodes(0, 300); }, "GET",
            "/country_codes?page=0&page_size=300", true },
        EndpointCase { "CreateProfile",
            [] { return Q::PostUserProfile(DataSchemes::UserProfileCreationParams {}); }, "POST",
            "/user_profiles", false },
        EndpointCase { "ExistMail", [] { return Q::GetExistMail("ana@mail.test"); }, "GET",
            "/user_profiles/by_email/ana@mail.test/exists", false },
        EndpointCase { "Authenticate", [] { return Q::Authenticate("a.b+c@mail.test", "hash", true); },
            "POST", "/user_profiles/by_email/a.b+c@mail.test/actions/authenticate", false },
        EndpointCase { "Profile", [] { return Q::GetUserProfile("u1"); }, "GET", "/user_profiles/u1", false },
        EndpointCase {
            "UpdateProfile", [] { return Q::PutUserProfile("u1", {}); }, "PUT", "/user_profiles/u1", false },
        EndpointCase { "Password", [] { return Q::PutUserProfilePassword("u1", {}); }, "PUT",
            "/user_profiles/u1/password", false },
        EndpointCase { "Forgotten", [] { return Q::GetForgottenPassword("ana@mail.test"); }, "GET",
            "/user_profiles/by_email/ana@mail.test/actions/send_forgotten_password_mail", false },
        EndpointCase { "DeleteProfile", [] { return Q::DeleteUserProfile("u1"); }, "DELETE",
            "/user_profiles/u1", false },
        EndpointCase { "Phrases", [] { return Q::RandomPhrases(); }, "GET", "/random_phrases", false },
        EndpointCase { "Text", [] { return Q::GetTextL10n(153); }, "GET", "/l10n_str/153", false }),
    [](const ::testing::TestParamInfo<EndpointCase>& info) { return info.param.name; });

TEST_F(QuorinEndPointsTest, AnEmailAddressStaysInsideItsPathSegment)
{
    // A slash would start a new segment, a question mark the query and a hash sign the fragment,
    // so they become %2F, %3F and %23. The percent sign becomes %25, which keeps it from being
    // read as an escape, and the space %20.
    EXPECT_EQ(Target(QuorinEndPoints::GetExistMail("a/b?c#d%e f@x.test")),
        "/user_profiles/by_email/a%2Fb%3Fc%23d%25e%20f@x.test/exists");
}

TEST_F(QuorinEndPointsTest, DeletingAProfileAndFetchingATextCarryTheMethodHeader)
{
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the list needs one type for both.
    for (auto* prepare : { +[] { return Q::DeleteUserProfile("u1"); }, +[] { return Q::GetTextL10n(3); } }) {
        const platform::HttpRequest sent = Sent(prepare());
        EXPECT_EQ(sent.headers.Get("recognition_session"), "s1");
        EXPECT_EQ(sent.headers.Get("method"), "0");
    }
    // The counterpart: an ordinary request must not carry this header.
    EXPECT_FALSE(Sent(Q::GetProduct("p1")).headers.Has("method"));
}

TEST_F(QuorinEndPointsTest, IdentityRequestsCarryNoSessionAndSendTheirRecords)
{
    // The user key comes before any session, as it is needed to ask for one, so this request must
    // not wait for a session or send its header.
    const platform::HttpRequest key = Sent(Q::PostUserKey());
    EXPECT_EQ(key.method, "POST");
    EXPECT_EQ(key.url, baseUrl + "/user_keys");
    EXPECT_FALSE(key.headers.Has("recognition_session"));
    EXPECT_EQ(std::string(key.body.begin(), key.body.end()), "{\"device_id\":\"device-1\"}");
    // The reply is a credential: the log tells its size only.
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Info, "/user_keys , has response = <2 bytes>"));
    // An ordinary reply is logged with its content: the same two bytes that were only counted
    // above appear here as {}.
    Sent(Q::GetProduct("p1"));
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Info, "/products/p1 , has response = {}"));

    // Set before the request is prepared, because the locale is written into the body at that
    // point.
    context.locale = "ca_ES";
    auto prepared = Await(Q::PostRecognitionSession("uk1"));
    EXPECT_FALSE(prepared->canCache);
    const platform::HttpRequest session = Sent(Q::PostRecognitionSession("uk1"));
    EXPECT_EQ(session.url, baseUrl + "/recognition_sessions");
    EXPECT_FALSE(session.headers.Has("recognition_session"));
    // Compared as a whole string, so the order of the fields and the absence of spaces count as
    // well.
    EXPECT_EQ(std::string(session.body.begin(), session.body.end()),
        "{\"locale\":\"ca_ES\",\"user_key\":\"uk1\",\"app_version\":\"6.33\"}");
}

TEST_F(QuorinEndPointsTest, ASessionRequestWithAVersionTooShortFailsToPrepare)
{
    context.version = "1";
    // Nothing is sent in this test: the exception already comes from awaiting the preparation, so
    // a caller has to expect it there.
    EXPECT_THROW(Await(Q::PostRecognitionSession("uk1")), std::invalid_argument);
}

TEST_F(QuorinEndPointsTest, WithoutAStoredSessionTheHeaderWaitsForTheInitialisation)
{
    // With no session ID stored, preparing the request waits for the initialisation. That runs
    // once and brings s2, and the same request goes out with it.
    context.sessionId.clear();
    const platform::HttpRequest sent = Sent(Q::GetProduct("p1"));
    EXPECT_EQ(context.initializations, 1);
    EXPECT_EQ(sent.headers.Get("recognition_session"), "s2");
}

TEST_F(QuorinEndPointsTest, AuthenticateSendsTheHashAndTheErrorActionFlag)
{
    auto request = Await(Q::Authenticate("ana@mail.test", "5bc321d213e91c51bdc9f308e3206873acf1293f", false));
    // The flag stays on the request object for the client's own use; the body checked below holds
    // nothing but the hash.
    EXPECT_FALSE(request->allowErrorAction);
    // Prepared but never sent, so the last request received is still the first one.
    EXPECT_TRUE(Await(Q::Authenticate("ana@mail.test", "h", true))->allowErrorAction);
    Await(APIRequester::Instance().SendRequestWithoutValidations(request));
    EXPECT_EQ(std::string(received.back().body.begin(), received.back().body.end()),
        "{\"hpassword\":\"5bc321d213e91c51bdc9f308e3206873acf1293f\"}");
}

class AudioChunkTest : public QuorinEndPointsTest {
protected:
    // The tests look at the request around the audio, so a few bytes are enough. The stream is a
    // temporary and closes before the path is returned, which leaves the file complete for the
    // upload.
    std::string WriteChunk(const std::string& name)
    {
        const auto path = folder.path() / name;
        std::ofstream(path, std::ios::binary) << "RIFF....WAVEfmt ";
        return path.string();
    }
};

TEST_F(AudioChunkTest, AChunkWithoutAMediaSendsOnlyItsOrder)
{
    QuorinEndPoints::recognition_job = "job7";
    // An empty media guid leaves its parameter out altogether. With "f1", as further down,
    // &media_guid=f1 follows the order.
    const platform::HttpRequest sent = Sent(Q::PostAudioChunk(WriteChunk("temporalAudio3.wav"), 3, ""));
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, baseUrl + "/recognition_jobs/job7/recognition_chunks?chunk_order=3");
    EXPECT_EQ(sent.headers.Get("Accept"), "application/json");
    EXPECT_EQ(sent.headers.Get("recognition_session"), "s1");
    // Only the beginning is compared, because the test does not fix the boundary that follows.
    EXPECT_THAT(sent.headers.Get("Content-Type").value_or(""), HasSubstr("multipart/form-data; boundary="));

    const platform::HttpRequest restricted
        = Sent(Q::PostAudioChunk(WriteChunk("temporalAudio4.wav"), 4, "f1"));
    EXPECT_EQ(
        restricted.url, baseUrl + "/recognition_jobs/job7/recognition_chunks?chunk_order=4&media_guid=f1");
}

TEST_F(AudioChunkTest, ThePartIsNamedAfterTheTextBehindTheLastBackslash)
{
    // Where the backslash is an ordinary character, this makes a single file with that long name
    // in the folder. The form must still name it chunk.wav, so the cut is made at the backslash
    // and not by the system's own path rules.
    const std::string path = WriteChunk("dir\\sub\\chunk.wav");
    const platform::HttpRequest sent = Sent(Q::PostAudioChunk(path, 0, ""));
    const std::string body(sent.body.begin(), sent.body.end());
    EXPECT_THAT(body, HasSubstr("name=\"audio_chunk\"; filename=\"chunk.wav\""));
    EXPECT_THAT(body, HasSubstr("Content-Type: audio/mpeg"));
}

TEST_F(AudioChunkTest, AMissingChunkCannotBeSent)
{
    // Preparing works without the file. It is missed when the request is sent, and that fails
    // before anything reaches the transport, as the empty list shows.
    auto request = Await(Q::PostAudioChunk((folder.path() / "gone.wav").string(), 0, ""));
    EXPECT_THROW(Await(APIRequester::Instance().SendRequestWithoutValidations(request)), RequestFailed);
    EXPECT_TRUE(received.empty());
}

} // namespace
