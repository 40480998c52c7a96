/*
 * Runs the network controller's typed queries against an in-process service and checks both the
 * values they return and the requests that reached the service. The fixture starts an app for each
 * test, waits for its first screen and notes how many requests that took, so a test can look at
 * its own requests alone. Queries are coroutines: the Run helpers spawn them, run the app until
 * they end, and turn the outcome into a plain value or an exception. Where a test needs an error
 * or a particular reply, it sets that answer by path fragment before the query. The picture tests
 * at the end call the downloader directly, which reports through callbacks instead of a task.
 */
#include "app/TestApp.h"

#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/net/DecodedPictures.h"
#include "app/net/ImagesDownloader.h"

#include "platform/Digest.h"

#include "engine/Spawn.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using apptest::TestApp;
using quorin::EnvironmentDataManager;
using quorin::NetworkController;
using namespace quorin::DataSchemes;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The typed queries against the demo catalogue of the real service, after
// a normal start.
class NetworkQueries : public ::testing::Test {
protected:
    NetworkQueries()
    {
        app.RunUntil([&] { return !app.currentScreen().empty(); }, 5.0);
        // The first screen's labels ask for their texts.
        app.Run(0.5);
        // Taken after the extra half second, so that the requests for label texts are not counted
        // as the test's own. TargetsSinceStart uses this number as its first index.
        startRequests = app.service().requests().size();
    }

    // Runs the query to its end; its value, or the error it failed with.
    template <class T> T Run(engine::Task<T> query)
    {
        // The outcome, error and flag are shared with the coroutine, so they stay alive if the
        // wait below gives up while the query is still suspended.
        auto outcome = std::make_shared<std::optional<T>>();
        auto error = std::make_shared<std::string>();
        auto done = std::make_shared<bool>(false);
        // The lambda captures nothing and gets everything as parameters. Parameters are copied
        // into the coroutine's frame, while captures would stay in the temporary closure, which is
        // gone at the end of this statement.
        engine::Spawn([](engine::Task<T> task, decltype(outcome) out, std::shared_ptr<std::string> failure,
                          std::shared_ptr<bool> finished) -> engine::Task<void> {
            try {
                *out = co_await std::move(task);
            } catch (const std::exception& e) {
                *failure = e.what();
            }
            *finished = true;
        }(std::move(query), outcome, error, done));
        // The flag is set last, after the value as well as after a caught exception, so once it is
        // true the outcome and the error no longer change.
        app.RunUntil([&] { return *done; }, 10.0);
        if (!*done)
            throw std::runtime_error("the query did not end");
        // No value although the query ended means that it threw. Its text is thrown again as a
        // runtime_error, whatever standard exception it was, so tests can expect only that type
        // here.
        if (!outcome->has_value())
            throw std::runtime_error(*error);
        return std::move(**outcome);
    }

    // A task without a value has nothing to store as an outcome, so it is wrapped in one that
    // yields true and goes through the overload above, with the same time limit and the same
    // handling of errors.
    void Run(engine::Task<void> query)
    {
        Run([](engine::Task<void> task) -> engine::Task<bool> {
            co_await std::move(task);
            co_return true;
        }(std::move(query)));
    }

    // Requests made since the start, by target.
    std::vector<std::string> TargetsSinceStart()
    {
        std::vector<std::string> targets;
        const auto& all = app.service().requests();
        // With 3 requests at the start and 5 now, this gives the targets at index 3 and 4, in the
        // order in which they arrived.
        for (std::size_t i = startRequests; i < all.size(); ++i)
            targets.push_back(all[i].target);
        return targets;
    }

    NetworkController& network() { return *app.manager().network_controller; }

    // Throws when the first page holds no media of the kind, so a test stops there instead of
    // going on with an empty guid. It runs a query of its own, so tests that count requests take
    // their count after calling it.
    MediaData FirstOfKind(int mediaType)
    {
        for (const MediaData& media : Run(network().GetAllMediaByMostSeen(0, 50)))
            if (media.media_type == mediaType)
                return media;
        throw std::runtime_error("no media of kind " + std::to_string(mediaType));
    }

    TestApp app;
    // How many requests the service had seen when the fixture was ready, and so the index of the
    // test's first own request.
    std::size_t startRequests { 0 };
};

TEST_F(NetworkQueries, AllMostSeenMediaAsksForSeriesThenFilmsOnPageZeroAndListsThemSo)
{
    // Page 3 is asked for on purpose: both targets below must still say page=0. One call leads to
    // two requests, media_type=-1 first and media_type=0 second.
    const std::vector<MediaData> all = Run(network().GetAllMediaByMostSeen(3, 50));
    const auto targets = TargetsSinceStart();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], "/wapi/media/findByMostViewed?time=7889229&media_type=-1&page=0&page_size=50");
    EXPECT_EQ(targets[1], "/wapi/media/findByMostViewed?time=7889229&media_type=0&page=0&page_size=50");
    ASSERT_FALSE(all.empty());
    // The border between the two blocks. Everything before it must be a series and everything from
    // it on a film, so a single item out of place fails one of the checks.
    const auto firstFilm = std::find_if(
        all.begin(), all.end(), [](const MediaData& m) { return m.media_type == MediaType::FILM; });
    // A border at either end would leave one block empty, and all_of holds for an empty range, so
    // both ends are ruled out first.
    ASSERT_NE(firstFilm, all.begin()) << "series come first";
    ASSERT_NE(firstFilm, all.end());
    EXPECT_TRUE(std::all_of(
        all.begin(), firstFilm, [](const MediaData& m) { return m.media_type == MediaType::TV_SERIES; }));
    EXPECT_TRUE(std::all_of(
        firstFilm, all.end(), [](const MediaData& m) { return m.media_type == MediaType::FILM; }));
}

TEST_F(NetworkQueries, AnEpisodeIsReadAsAnEpisodeAndTitledAfterItsSeries)
{
    const MediaData seriesRef = FirstOfKind(MediaType::TV_SERIES);
    // Given a guid, the query fetches just the season in the second argument; given a whole
    // series, as in the next test, it fetches them all.
    const auto episodes = Run(network().GetSerieChapters(seriesRef.guid.value_or(""), 1));
    ASSERT_TRUE(episodes && !episodes->empty());
    const MediaData episodeRef = episodes->front();
    EXPECT_EQ(episodeRef.media_type, MediaType::EPISODE);

    const BaseMediaData episode = Run(network().GetMedia(episodeRef));
    ASSERT_TRUE(std::holds_alternative<TVSeriesChapterData>(episode));
    EXPECT_THAT(TargetsSinceStart().back(), HasSubstr("/wapi/media/tv_series_chapters/" + *episodeRef.guid));

    const auto series = std::get<TVSeriesData>(Run(network().GetMedia(seriesRef)));
    // The two overloads build different titles. For series "A" and episode "B", the loaded episode
    // gives "A", while guid and kind give "A : B".
    EXPECT_EQ(Run(network().GetMediaTitle(episode)), series.title.value_or("?"));
    EXPECT_EQ(Run(network().GetMediaTitle(*episodeRef.guid, MediaType::EPISODE)),
        series.title.value_or("?") + " : " + std::get<TVSeriesChapterData>(episode).title.value_or("?"));
}

TEST_F(NetworkQueries, EveryEpisodeOfASeriesComesSeasonBySeason)
{
    const auto series = std::get<TVSeriesData>(Run(network().GetMedia(FirstOfKind(MediaType::TV_SERIES))));
    // A series with one season could not show any order, so the catalogue has to offer one with at
    // least two.
    ASSERT_GT(series.number_of_seassons, 1);
    // Counted once the series is loaded, so everything from this index on belongs to the next
    // call. That call must ask for each season in turn, although its season argument is 1.
    const std::size_t before = app.service().requests().size();
    const auto episodes = Run(network().GetSerieChapters(BaseMediaData { series }, 1));
    ASSERT_TRUE(episodes.has_value());

    // Copied out before the loop below runs queries of its own, which may add to the service's
    // list.
    std::vector<std::string> seasonsAsked;
    for (std::size_t i = before; i < app.service().requests().size(); ++i)
        seasonsAsked.push_back(app.service().requests()[i].target);
    ASSERT_EQ(seasonsAsked.size(), static_cast<std::size_t>(series.number_of_seassons));
    std::size_t expected = 0;
    // Seasons count from 1 and the copied targets from 0, so season 2 is compared with
    // seasonsAsked[1].
    for (int season = 1; season <= series.number_of_seassons; ++season) {
        EXPECT_EQ(seasonsAsked[season - 1],
            "/wapi/media/tv_series/" + *series.guid + "/chapters?seasson_number=" + std::to_string(season));
        // Each season is also fetched alone and its size added up: seasons of 3 and 4 episodes
        // must give a full list of 7.
        expected += Run(network().GetSerieChapters(*series.guid, season))->size();
    }
    EXPECT_EQ(episodes->size(), expected);
}

TEST_F(NetworkQueries, AFilmHasNoEpisodesAndAnUnknownKindNoMediaWithoutARequest)
{
    const FilmData film = std::get<FilmData>(Run(network().GetMedia(FirstOfKind(MediaType::FILM))));
    // The film is loaded before the count, so the final comparison covers just the three calls
    // below and shows that they are answered without the service.
    const std::size_t before = app.service().requests().size();
    // A film gives no list at all, which callers can tell from a list that is empty.
    EXPECT_EQ(Run(network().GetSerieChapters(BaseMediaData { film }, 1)), std::nullopt);
    EXPECT_TRUE(IsEmpty(Run(network().GetMedia(MediaData { "x", 7 }))));
    EXPECT_EQ(Run(network().GetMediaTitle(BaseMediaData { film })), film.title.value_or("?"));
    EXPECT_EQ(app.service().requests().size(), before);
}

TEST_F(NetworkQueries, RepliesThatDifferOnlyInCaseOrCodeAreReadExactly)
{
    struct Case {
        std::string reply;
        bool exists;
    };
    // All three replies have code 1, so it is the message alone that decides, and only with this
    // exact capital letter.
    for (const Case& c : { Case { R"({"code":1,"message":"Exists"})", true },
             Case { R"({"code":1,"message":"exists"})", false },
             Case { R"({"code":1,"message":"EXISTS"})", false } }) {
        app.service().Answer("/exists", 200, c.reply);
        EXPECT_EQ(Run(network().GetExistMail("ana@mail.test")), c.exists) << c.reply;
    }
    // Here it is the other way round: the message is empty in both replies, and the code alone
    // tells a favourite (101) from the rest (100).
    for (const auto& [code, favourite] : { std::pair { 101, true }, std::pair { 100, false } }) {
        app.service().Answer(
            "/favorite_status", 200, R"({"code":)" + std::to_string(code) + R"(,"message":""})");
        EXPECT_EQ(Run(network().GetFavourite("p1")), favourite) << code;
    }
}

TEST_F(NetworkQueries, ARandomPhraseTurnsBackslashNIntoLineBreaks)
{
    // Inside the raw string the JSON holds two backslashes and an n, which parse to one backslash
    // and an n. The query has to turn that pair into a line break; a plain JSON \n would already
    // be one and would prove nothing.
    app.service().Answer("/random_phrases", 200, R"({"code":0,"message":"Hola\\nque tal\\n"})");
    EXPECT_EQ(Run(network().GetRandomPhrase()), "Hola\nque tal\n");
}

TEST_F(NetworkQueries, AnAccountIsCreatedLoggedInAndItsPasswordChangedWithHashesOnly)
{
    const std::string email = "ana.lopez+test@mail.test";
    // Creating, authenticating and checking take the hash from the caller. ChangePassword further
    // down takes the plain texts and hashes them itself.
    const std::string hash = platform::Sha1Hex("primera clave");
    Run(network().CreateUserProfile(UserProfileCreationParamsMinimal { true, 34, email, hash }));
    // None of the four values given above is a date, so this birthday is one the client fills in.
    EXPECT_THAT(app.service().requests().back().body, HasSubstr(R"("birthday":"1900-01-01")"));
    EXPECT_THAT(app.service().requests().back().body, HasSubstr(R"("gender":"1")"));
    EXPECT_TRUE(Run(network().GetExistMail(email)));

    const AuthenticationReturn login = Run(network().Authenticate(email, hash, true));
    ASSERT_TRUE(login.guid.has_value());
    // Authenticate only returns the guid; storing the login is a separate step. ChangePassword is
    // told no user, so it depends on the login stored here.
    EnvironmentDataManager::logInUser(*login.guid);
    EXPECT_EQ(Run(network().GetProfile(*login.guid)).email, email);
    EXPECT_TRUE(Run(network().CheckCurrentPassword(email, hash)));
    EXPECT_FALSE(Run(network().CheckCurrentPassword(email, platform::Sha1Hex("otra"))));

    EXPECT_TRUE(Run(network().ChangePassword("primera clave", "segunda clave")));
    // Copied at once, because the next query may put another request at the back of the list.
    const std::string sent = app.service().requests().back().body;
    EXPECT_THAT(sent, HasSubstr(platform::Sha1Hex("segunda clave")));
    EXPECT_THAT(sent, HasSubstr(hash));
    // Both passwords contain "clave", so this one check shows that neither was sent as plain text.
    EXPECT_THAT(sent, Not(HasSubstr("clave")));
    EXPECT_TRUE(Run(network().CheckCurrentPassword(email, platform::Sha1Hex("segunda clave"))));
    EXPECT_FALSE(Run(network().ChangePassword("primera clave", "tercera"))) << "the old password is gone";
}

TEST_F(NetworkQueries, FavouritesFollowWhatWasSet)
{
    const std::string email = "fav@mail.test";
    const std::string hash = platform::Sha1Hex("x");
    // A new user has no favourites yet, which is why the list below can be expected to hold
    // exactly one.
    Run(network().CreateUserProfile(UserProfileCreationParamsMinimal { false, 34, email, hash }));
    EnvironmentDataManager::logInUser(*Run(network().Authenticate(email, hash, true)).guid);
    std::string product;
    // Looks for a product in the timelines instead of naming one, so the test does not depend on a
    // particular guid. The first hit ends the search.
    for (const MediaData& media : Run(network().GetAllMediaByMostSeen(0, 50))) {
        const auto timeline = Run(network().GetProductsInTimeline(media.guid.value_or(""), 0, 5, 0));
        if (timeline && !timeline->empty()) {
            product = timeline->front().product_guid.value_or("");
            break;
        }
    }
    ASSERT_FALSE(product.empty()) << "the demo catalogue has products in some timeline";

    EXPECT_FALSE(Run(network().GetFavourite(product)));
    Run(network().SetFavourite(product, true));
    EXPECT_TRUE(Run(network().GetFavourite(product)));
    // The list and the status of a single product are separate queries, and both have to show the
    // change.
    const auto favourites = Run(network().GetFavourites(0, 10));
    ASSERT_TRUE(favourites.has_value());
    ASSERT_EQ(favourites->size(), 1u);
    EXPECT_EQ(favourites->front().guid, product);
    Run(network().SetFavourite(product, false));
    EXPECT_FALSE(Run(network().GetFavourite(product)));
}

TEST_F(NetworkQueries, AProfileTheServiceWillNotGiveComesBackEmpty)
{
    // The refusal does not throw: the caller gets a profile whose fields are unset, and has to
    // look at them to notice.
    app.service().Answer("/user_profiles/", 401, "Can't return the authenticated UserProfile");
    const UserProfileData profile = Run(network().GetProfile("u1"));
    EXPECT_EQ(profile.email, std::nullopt);
    EXPECT_EQ(profile.guid, std::nullopt);
}

TEST_F(NetworkQueries, ARecognitionJobIsAddressedByTheChunksAndTheChunkFileIsDeletedEvenOnFailure)
{
    // The job has to exist first, because its guid becomes part of the path for each chunk.
    Run(network().PostRecognitionJob());
    const std::string job = network().recognitionJobData.guid.value_or("");
    ASSERT_FALSE(job.empty());
    EXPECT_EQ(network().GetRecognitionJobGUID(), job);

    const auto chunk = app.dataDirectory() / "temporalAudio0.wav";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the query reads them.
    std::ofstream(chunk, std::ios::binary) << "not really audio";
    app.service().Answer("/recognition_chunks", 500, "chunk refused");
    // Run would throw if the query failed, so reaching the next line shows that a refused chunk is
    // not passed on as an exception.
    Run(network().PostAudioChunk(chunk.string(), 0, ""));
    EXPECT_EQ(
        TargetsSinceStart().back(), "/wapi/recognition_jobs/" + job + "/recognition_chunks?chunk_order=0");
    EXPECT_FALSE(std::filesystem::exists(chunk));
}

TEST_F(NetworkQueries, AReplyOfAnotherShapeFailsTheQuery)
{
    // The reply is valid JSON with status 200, so nothing but its shape can make the query fail.
    app.service().Answer("/products/", 200, "[1,2,3]");
    EXPECT_THROW(Run(network().GetProduct("p1")), std::runtime_error);
}

TEST_F(NetworkQueries, APosterIsDownloadedOnceAndThenTakenFromTheCache)
{
    const FilmData film = std::get<FilmData>(Run(network().GetMedia(FirstOfKind(MediaType::FILM))));
    ASSERT_TRUE(film.icon_url.has_value());
    std::vector<quorin::ImagesDownloader::Picture> pictures;
    auto keep = [&](quorin::ImagesDownloader::Picture t) { pictures.push_back(std::move(t)); };
    quorin::ImagesDownloader::Download(*film.icon_url, keep);
    ASSERT_TRUE(app.RunUntil([&] { return pictures.size() == 1; }, 2.0));
    ASSERT_TRUE(pictures[0]);
    EXPECT_GT(pictures[0]->width, 0);
    const std::size_t requests = app.service().requests().size();

    // The second ask is answered from memory, yet not inside the call: the callback comes with the
    // next frame. Callers can count on it not running before Download returns.
    quorin::ImagesDownloader::Download(*film.icon_url, keep);
    EXPECT_EQ(pictures.size(), 1u) << "after the frame's updates, even when kept";
    app.RunFrames(1);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[1], pictures[0]) << "the same decoded picture, not decoded again";
    EXPECT_EQ(app.service().requests().size(), requests);

    // Forgotten decoded, it comes back from the response cache's bytes.
    quorin::ImagesDownloader::decoded().Clear();
    quorin::ImagesDownloader::Download(*film.icon_url, keep);
    ASSERT_TRUE(app.RunUntil([&] { return pictures.size() == 3; }, 2.0));
    // Only the decoded pictures were cleared. A different picture object shows a new decode, equal
    // pixels show the same source bytes, and the unchanged request count shows that nothing was
    // downloaded.
    EXPECT_NE(pictures[2], pictures[0]);
    EXPECT_EQ(pictures[2]->rgba, pictures[0]->rgba);
    EXPECT_EQ(app.service().requests().size(), requests);
}

// Cards that ask for one picture at once share one download and one decode.
TEST_F(NetworkQueries, APictureAskedForTwiceOnItsWayIsFetchedOnce)
{
    const FilmData film = std::get<FilmData>(Run(network().GetMedia(FirstOfKind(MediaType::FILM))));
    ASSERT_TRUE(film.icon_url.has_value());
    const int before = app.service().RequestsTo("/pictures/");
    std::vector<quorin::ImagesDownloader::Picture> pictures;
    // No frame runs between the three asks, so the second and third find the first one still on
    // its way and join it. Each still gets its own callback.
    for (int i = 0; i < 3; ++i)
        quorin::ImagesDownloader::Download(
            *film.icon_url, [&](quorin::ImagesDownloader::Picture t) { pictures.push_back(std::move(t)); });
    ASSERT_TRUE(app.RunUntil([&] { return pictures.size() == 3; }, 2.0));
    EXPECT_EQ(app.service().RequestsTo("/pictures/"), before + 1);
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[0], pictures[2]);
    EXPECT_EQ(quorin::ImagesDownloader::decoded().size(), 1u);
}

// A failed download leaves nobody waiting on it: the next ask tries again.
TEST_F(NetworkQueries, APictureThatCannotBeFetchedNeverCallsBack)
{
    const FilmData film = std::get<FilmData>(Run(network().GetMedia(FirstOfKind(MediaType::FILM))));
    ASSERT_TRUE(film.icon_url.has_value());
    const int before = app.service().RequestsTo("/pictures/");
    app.service().Answer("/pictures/", 404, "no such picture");
    int called = 0;
    auto count = [&](quorin::ImagesDownloader::Picture) { ++called; };
    quorin::ImagesDownloader::Download(*film.icon_url, count);
    // The callback has no way to tell of a failure, so silence is the expected result. One second
    // of frames gives a wrong call time to show up.
    app.Run(1.0);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(app.service().RequestsTo("/pictures/"), before + 1);

    // From here on the service gives its real replies again. The second ask must reach it, which
    // shows that neither the 404 nor the failed download was kept.
    app.service().ClearAnswers();
    quorin::ImagesDownloader::Download(*film.icon_url, count);
    ASSERT_TRUE(app.RunUntil([&] { return called == 1; }, 2.0));
    EXPECT_EQ(app.service().RequestsTo("/pictures/"), before + 2);
}

} // namespace
