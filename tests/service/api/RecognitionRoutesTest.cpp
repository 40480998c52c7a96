/*
 * Plays the app's part in a recognition: open a job, upload audio chunks, then read the job's
 * status and results. The audio is cut from the service's own demo soundtracks, so the right film
 * and second are known in advance. Each test starts with a session and one catalogue film, and
 * jobs are tied to the session that opened them. The remaining tests cover refused uploads and the
 * exactness of the demo audio itself.
 */
#include "service/recognition/Wav.h"
#include "service/support/DatabaseSnapshot.h"
#include "service/support/ServiceFixture.h"

namespace service::testing {
namespace {

using nlohmann::json;

class RecognitionRoutes : public ServiceFixture {
protected:
    // Long enough for every stretch cut below, the latest of which ends at second 9.
    double SoundtrackSeconds() const override { return 12.0; }

    void SetUp() override
    {
        // The base set-up must come first, since opening a session and listing films both need a
        // running service.
        ServiceFixture::SetUp();
        session = NewSession();
        film = Json(Call("GET", "/wapi/media/findByMostViewed?media_type=0&page=0&page_size=1", "", session))
                   .at(0)
                   .at("guid");
    }

    // Takes the session as an argument so a test can open jobs for sessions other than the member
    // one. A new job must report status 0.
    std::string NewJob(const std::string& on)
    {
        const auto reply = Call("POST", "/wapi/recognition_jobs", "", on);
        EXPECT_EQ(reply.status, 200) << reply.body;
        const auto job = Json(reply);
        EXPECT_EQ(job.at("status"), 0);
        return job.at("guid");
    }

    // No session is passed, because the demo route answers without one. The result is a complete
    // WAV file, header included, ready to be uploaded as a chunk.
    std::string DemoAudio(const std::string& media, double from, double seconds)
    {
        const auto reply = Call("GET",
            "/wapi/demo/audio/" + media + "?from=" + std::to_string(from)
                + "&seconds=" + std::to_string(seconds));
        EXPECT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(reply.contentType, "audio/wav");
        return reply.body;
    }

    // The chunk as the app sends it: a multipart body with the file field.
    Response PostChunk(const std::string& job, int order, const std::string& wav, const std::string& on,
        const std::string& mediaGuid = "")
    {
        const std::string boundary = "quorin-boundary-1234";
        Request request;
        request.method = "POST";
        request.SetTarget("/wapi/recognition_jobs/" + job + "/recognition_chunks?chunk_order="
            + std::to_string(order) + (mediaGuid.empty() ? "" : "&media_guid=" + mediaGuid));
        request.headers.Set("recognition_session", on);
        request.headers.Set("Accept", "application/json");
        request.headers.Set("Content-Type", "multipart/form-data; boundary=" + boundary);
        // The blank line ends the part's headers, and the line break before the closing boundary
        // belongs to the boundary, not to the audio. The WAV bytes may contain zeros, which
        // `std::string` concatenation keeps.
        request.body = "--" + boundary
            + "\r\nContent-Disposition: form-data; name=\"audio_chunk\"; filename=\"temporalAudio"
            + std::to_string(order) + ".wav\"\r\nContent-Type: audio/mpeg\r\n\r\n" + wav + "\r\n--" + boundary
            + "--";
        return service->Handle(request);
    }

    std::string session;
    std::string film;
};

TEST_F(RecognitionRoutes, ChunksOfADemoSoundtrackFindItsMediaAndSecond)
{
    const std::string job = NewJob(session);
    const double from = 3.0;
    // The two chunks are adjacent, seconds 3 to 6 and 6 to 9, and are numbered from 0 as one
    // continuous recording.
    ASSERT_EQ(PostChunk(job, 0, DemoAudio(film, from, 3.0), session).status, 200);
    ASSERT_EQ(PostChunk(job, 1, DemoAudio(film, from + 3.0, 3.0), session).status, 200);
    now += 0.5;
    const auto status = Json(Call("GET", "/wapi/recognition_jobs/" + job, "", session));
    EXPECT_EQ(status.at("guid"), job);
    EXPECT_EQ(status.at("status"), 11);

    const auto reply = Call("GET", "/wapi/recognition_jobs/" + job + "/results", "", session);
    ASSERT_EQ(reply.status, 200);
    // Checked on the raw text, because parsing would lose the position of the keys.
    EXPECT_EQ(reply.body.find("[{\"coincidence\":"), 0u) << reply.body;
    const auto results = Json(reply);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0].at("media_guid"), film);
    // That makes 3 + 6 + 0.5 = 9.5, and anything from 9.0 to 10.0 is accepted.
    EXPECT_EQ(results[0].at("media_type"), 0);
    // Start of the audio + audio received + time since the last chunk.
    EXPECT_NEAR(results[0].at("time").get<double>(), from + 6.0 + 0.5, 0.5);
    EXPECT_GT(results[0].at("coincidence").get<double>(), 0.0);
    EXPECT_LE(results[0].at("coincidence").get<double>(), 1.0);
}

TEST_F(RecognitionRoutes, AJobBelongsToTheSessionThatMadeIt)
{
    const std::string job = NewJob(session);
    const std::string other = NewSession();
    // Taken after both the job and the second session exist, so the later comparison shows that
    // the three refused calls, the chunk upload among them, changed nothing in the database.
    const std::string before = DatabaseSnapshot(BaseConfig().databasePath);
    for (const auto& reply : { Call("GET", "/wapi/recognition_jobs/" + job, "", other),
             Call("GET", "/wapi/recognition_jobs/" + job + "/results", "", other),
             PostChunk(job, 0, DemoAudio(film, 1.0, 2.0), other) }) {
        EXPECT_EQ(reply.status, 403);
        EXPECT_NE(reply.body.find("another session"), std::string::npos);
    }
    EXPECT_EQ(DatabaseSnapshot(BaseConfig().databasePath), before);
    EXPECT_EQ(Json(Call("GET", "/wapi/recognition_jobs/" + job, "", session)).at("status"), 0);
    EXPECT_EQ(Call("GET", "/wapi/recognition_jobs/unknown", "", session).status, 404);
}

TEST_F(RecognitionRoutes, BadAudioIsRefusedAndTheJobCarriesOn)
{
    const std::string job = NewJob(session);
    const auto noSamples = recognition::EncodeWav({}, 44100); // a valid header over nothing
    // The explicit length of 16 keeps the zero bytes inside the truncated RIFF header; without it
    // the string would end at the first zero.
    for (const std::string& bad :
        { std::string("not a wav at all"), std::string("RIFF\x10\0\0\0WAVEfmt ", 16), std::string(),
            std::string(noSamples.begin(), noSamples.end()) }) {
        const auto reply = PostChunk(job, 0, bad, session);
        EXPECT_EQ(reply.status, 400) << reply.body;
        EXPECT_FALSE(reply.body.empty());
    }
    // Order 0 is used again and accepted, so the refused uploads did not take up that place in the
    // job.
    ASSERT_EQ(PostChunk(job, 0, DemoAudio(film, 2.0, 5.0), session).status, 200);
    EXPECT_GT(Json(Call("GET", "/wapi/recognition_jobs/" + job, "", session)).at("status").get<int>(), 0);
}

TEST_F(RecognitionRoutes, AResyncJobOnlyConsidersItsMedia)
{
    const auto films
        = Json(Call("GET", "/wapi/media/findByMostViewed?media_type=0&page=0&page_size=10", "", session));
    const std::string other = films.at(1).at("guid");
    const std::string job = NewJob(session);
    // The audio comes from `film` but the search is limited to `other`. An empty result list is
    // acceptable; a result naming `film` is not.
    ASSERT_EQ(PostChunk(job, 0, DemoAudio(film, 2.0, 5.0), session, other).status, 200);
    for (const auto& result : Json(Call("GET", "/wapi/recognition_jobs/" + job + "/results", "", session)))
        EXPECT_EQ(result.at("media_guid"), other);
    EXPECT_EQ(PostChunk(job, 1, DemoAudio(film, 7.0, 2.0), session, "no-such-media").status, 404);
}

TEST_F(RecognitionRoutes, OversizedChunksAreRefused)
{
    auto config = BaseConfig();
    // Two seconds of demo audio are 2 × 44100 × 2 = 176400 bytes of samples, far over this limit.
    config.maxAudioChunkBytes = 20'000;
    service.reset();
    service = std::make_unique<Service>(config);
    // The session was opened by the previous service and still works, because sessions are stored
    // in the database.
    const std::string job = NewJob(session);
    const auto reply = PostChunk(job, 0, DemoAudio(film, 0.0, 2.0), session);
    EXPECT_EQ(reply.status, 413);
}

TEST_F(RecognitionRoutes, DemoAudioIsTheSameStretchHoweverItIsCut)
{
    const std::string whole = DemoAudio(film, 1.0, 2.0);
    const std::string first = DemoAudio(film, 1.0, 1.0);
    const std::string second = DemoAudio(film, 2.0, 1.0);
    constexpr std::size_t header = 44;
    ASSERT_GT(whole.size(), header);
    // Only the samples are compared, since a WAV header records the length of its data and so
    // differs between the pieces. Equal bytes mean no sample is lost, repeated or altered at the
    // cut.
    EXPECT_EQ(whole.substr(header), first.substr(header) + second.substr(header));
    EXPECT_EQ(whole.size() - header, 2u * 44100u * 2u);
    // A user key is a genuine id, but not that of a media item, so the route must answer 404.
    EXPECT_EQ(Call("GET", "/wapi/demo/audio/" + NewUserKey() + "?from=0&seconds=1").status, 404);
}

} // namespace
} // namespace service::testing
