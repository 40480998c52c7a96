/*
 * Records media soundtracks that arrive over HTTP in 20 s stretches and checks them frame by
 * frame. One fixture uses a real loopback server with the curl transport, the other answers
 * in-process so that a test decides when replies land. In both, a reply reaches the source when
 * the main-thread queue is drained, and the next GetPosition writes the frames that can be read
 * into the clip. Until then the position stands still, up to a limit after which silence is
 * recorded. The served sound is a ramp computed from the requested seconds, so recorded frames
 * have known values.
 */
#include "platform/audio/MediaSoundtrackSource.h"
#include "platform/audio/PlaybackMicrophone.h"

#include "platform/audio/WavFixture.h"
#include "platform/http/CurlTransport.h"
#include "platform/http/InProcessTransport.h"
#include "platform/http/LoopbackServer.h"
#include "platform/http/MainThreadPump.h"
#include "support/ScopedLogRecorder.h"

#include "engine/MainThreadQueue.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <set>

using platform::MediaSoundtrackSource;
using platform::PlaybackMicrophone;
using testing_audio::Ramp;

namespace {

constexpr int rate = 44100;

// What the demo audio route answers: the soundtrack is the test ramp, sample
// n at n / 44100 s, so any stretch can be checked frame by frame.
std::string Stretch(double from, double seconds)
{
    // Both ends are rounded from absolute times, not from a length, so the end of one stretch is
    // the first frame of the next: 40 s is frame 1764000 either way.
    const auto first = std::llround(from * rate);
    const auto end = std::llround((from + seconds) * rate);
    std::vector<std::int16_t> samples;
    for (auto n = first; n < end; ++n)
        samples.push_back(Ramp(n));
    return testing_audio::WavBytes(samples);
}

// The same scaling as in the recording, so the tests can compare with == and need no tolerance.
float RampValue(std::int64_t n)
{
    return Ramp(n) / 32768.0f;
}

std::vector<float> Recorded(const platform::AudioClip& clip, int frames)
{
    std::vector<float> values(static_cast<std::size_t>(frames));
    clip.GetData(values, 0);
    return values;
}

class LoopbackMediaTest : public ::testing::Test {
protected:
    LoopbackMediaTest()
    {
        // The pattern accepts a single path segment as the guid. Any guid but film-7 gets a 404
        // with a readable reason in the body.
        server.server().Get(R"(/wapi/demo/audio/([^/]+))",
            [this](const httplib::Request& request, httplib::Response& response) {
                if (request.matches[1] != "film-7") {
                    response.status = 404;
                    response.set_content(
                        "No demo soundtrack for the media " + std::string(request.matches[1]), "text/plain");
                    return;
                }
                const double from = std::stod(request.get_param_value("from"));
                const double seconds = std::stod(request.get_param_value("seconds"));
                {
                    // The handler runs on a server thread while the test thread looks at these
                    // sets, hence the lock.
                    std::lock_guard lock(mutex);
                    froms.insert(from);
                    secondsAsked.insert(seconds);
                }
                response.set_content(Stretch(from, seconds), "audio/wav");
            });
        server.Start();
    }

    // The body of a destructor runs before the members go, so the transport shuts down while the
    // queue and the server still exist.
    ~LoopbackMediaTest() override { transport.Shutdown(); }

    std::unique_ptr<PlaybackMicrophone> Play(const std::string& guid, double fromSeconds)
    {
        // The microphone takes ownership of the source. The fixture keeps a plain pointer for
        // HasFrame, valid as long as the returned microphone lives.
        auto owned = std::make_unique<MediaSoundtrackSource>(transport, server.Url("/wapi"), guid, clock);
        source = owned.get();
        return std::make_unique<PlaybackMicrophone>("media:" + guid, std::move(owned), fromSeconds, clock);
    }

    // Reads a single frame to learn whether its stretch has arrived. Call it after Play, since
    // source is null before that.
    bool HasFrame(std::int64_t frame)
    {
        std::vector<float> probe(1);
        return source->Read(frame, probe);
    }

    // Returns a copy made under the lock, so the caller can search it while the server goes on
    // adding requests.
    std::set<double> Froms()
    {
        std::lock_guard lock(mutex);
        return froms;
    }

    testing_http::LoopbackServer server;
    engine::MainThreadQueue queue;
    // Declared after the queue it refers to, and so destroyed before it.
    platform::CurlTransport transport { queue };
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::mutex mutex;
    std::set<double> froms;
    std::set<double> secondsAsked;
    MediaSoundtrackSource* source { nullptr };
};

} // namespace

TEST_F(LoopbackMediaTest, RecordsTheSoundtrackFromTheStartSecondAcrossStretchBoundaries)
{
    // One second from 39.5 s crosses the boundary at 40 s: frames 0 to 22049 come from the stretch
    // at 20 s, the others from the one at 40 s.
    auto microphone = Play("film-7", 39.5);
    auto clip = microphone->Start("", false, 60, rate);
    clock->Advance(1.0);

    // Calling GetPosition inside the condition matters: it moves the recording on after each
    // drain, once the stretches are in.
    ASSERT_TRUE(testing_http::DrainUntil(queue, [&] { return microphone->GetPosition("") == rate; }));
    const auto recorded = Recorded(*clip, rate);
    const std::int64_t first = std::llround(39.5 * rate);
    for (int i = 0; i < rate; ++i)
        ASSERT_EQ(recorded[static_cast<std::size_t>(i)], RampValue(first + i)) << "frame " << i;
    EXPECT_NEAR(*microphone->playingPosition(), 40.5, 1e-9);

    // Stretches lie on a 20 s grid, from a little before the start to well
    // ahead of it.
    EXPECT_TRUE(Froms().count(20.0));
    EXPECT_TRUE(Froms().count(40.0));
    EXPECT_TRUE(Froms().count(60.0));
    EXPECT_EQ(secondsAsked, std::set<double> { 20.0 });
}

TEST_F(LoopbackMediaTest, KeepsFetchingAheadAsItPlaysAndLosesNothingOfALongRecording)
{
    auto microphone = Play("film-7", 10.0);
    // Every stretch the recording will read (10 s to 60 s) is in before it
    // starts; a loaded machine can answer them in any order.
    ASSERT_TRUE(testing_http::DrainUntil(
        queue, [&] { return HasFrame(10 * rate) && HasFrame(30 * rate) && HasFrame(59 * rate); }));
    auto clip = microphone->Start("", false, 60, rate);

    // Nobody asks for the position for 50 s of play: the stretches the
    // recording still needs must not be forgotten meanwhile.
    clock->Advance(50.0);
    const int expected = 50 * rate;
    ASSERT_TRUE(testing_http::DrainUntil(queue, [&] { return microphone->GetPosition("") == expected; }));
    EXPECT_TRUE(Froms().count(100.0)); // 60 s playing + the margin ahead

    const auto recorded = Recorded(*clip, expected);
    // About 500 checks spread over the 50 s, enough to notice a stretch that is missing or out of
    // place.
    for (int i = 0; i < expected; i += 4409)
        ASSERT_EQ(recorded[static_cast<std::size_t>(i)], RampValue(10 * rate + i)) << "frame " << i;
}

TEST_F(LoopbackMediaTest, TheMediaGuidIsSentAsOnePathSegment)
{
    MediaSoundtrackSource source(transport, server.Url("/wapi/"), "../film 7?x", clock);
    // The slash, the space and the question mark are escaped, so the guid can neither add a path
    // segment nor begin the query. The slash at the end of the base URL must not be doubled.
    EXPECT_EQ(source.StretchUrl(40), server.Url("/wapi/demo/audio/..%2Ffilm%207%3Fx?from=40&seconds=20"));
}

namespace {

// The demo route answered in-process: replies land on the next drain of the
// main-thread queue, the way a network reply lands a few frames later.
class InProcessMediaTest : public ::testing::Test {
protected:
    std::unique_ptr<PlaybackMicrophone> Play(double fromSeconds)
    {
        return std::make_unique<PlaybackMicrophone>("media:film-7",
            std::make_unique<MediaSoundtrackSource>(transport, "http://service/wapi", "film-7", clock),
            fromSeconds, clock);
    }

    engine::MainThreadQueue queue;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    int requests { 0 };
    // Clear it before Play, because the first requests go out before a recording starts.
    bool soundtrackExists { true };
    platform::InProcessTransport transport { queue,
        [this](const platform::HttpRequest& request) {
            ++requests;
            platform::HttpResponse response;
            if (!soundtrackExists) {
                response.status = 404;
                const std::string text = "No demo soundtrack for the media film-7";
                response.body.assign(text.begin(), text.end());
                return response;
            }
            // Keeps what follows the question mark. If the numbers could not be read, both would
            // stay 0 and the reply would hold no samples.
            const auto query = request.url.substr(request.url.find('?') + 1);
            double from = 0;
            double seconds = 0;
            std::sscanf(query.c_str(), "from=%lf&seconds=%lf", &from, &seconds);
            const auto bytes = Stretch(from, seconds);
            response.status = 200;
            response.body.assign(bytes.begin(), bytes.end());
            return response;
        } };
};

} // namespace

TEST_F(InProcessMediaTest, FramesWaitForALateReplyAndAreRecordedOnceItLands)
{
    auto microphone = Play(5.0);
    auto clip = microphone->Start("", false, 60, rate);
    clock->Advance(0.5);
    EXPECT_EQ(microphone->GetPosition(""), 0); // nothing has arrived yet

    queue.Drain();
    // The late reply costs no sound: all 22050 frames are written in one go, beginning with the
    // frame at 5 s and not with the one playing when the reply landed.
    ASSERT_EQ(microphone->GetPosition(""), rate / 2);
    const auto recorded = Recorded(*clip, rate / 2);
    EXPECT_EQ(recorded.front(), RampValue(5 * rate));
    EXPECT_EQ(recorded.back(), RampValue(5 * rate + rate / 2 - 1));
}

TEST_F(InProcessMediaTest, AMissingSoundtrackRecordsSilenceAfterAWhileAndIsAskedForAgainOnlyLater)
{
    // Installed before Play, so that warnings from the first failed requests are caught too.
    testing_support::ScopedLogRecorder log;
    soundtrackExists = false;
    auto microphone = Play(5.0);
    // Delivers the 404 replies, so the source knows of the failure before the recording starts.
    queue.Drain();
    const int askedAtStart = requests;
    ASSERT_GT(askedAtStart, 0);

    auto clip = microphone->Start("", false, 60, rate);
    clock->Advance(1.0);
    EXPECT_EQ(microphone->GetPosition(""), 0); // still waiting: within the lag allowed
    EXPECT_EQ(requests, askedAtStart); // failures are not asked for again at once

    clock->Advance(2.0);
    EXPECT_EQ(microphone->GetPosition(""), rate); // 3 s played, 2 s still waited for
    queue.Drain();
    EXPECT_GT(requests, askedAtStart); // the retry delay has passed
    // The second that was given up is present in the clip as zeros, which keeps later frames at
    // their proper place in time.
    for (float value : Recorded(*clip, rate))
        ASSERT_EQ(value, 0.0f);

    // Two separate warnings are expected: one passes on the service's own words, the other tells
    // that silence is taking the place of the sound.
    EXPECT_TRUE(log.recorder().Contains(
        engine::LogLevel::Warning, "answered 404: No demo soundtrack for the media film-7"));
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Warning, "recording silence instead"));
}
