/*
 * Builds microphones from spec strings and checks which class comes back and in what state. The
 * fixture supplies what a spec may need: a WAV file, a manual clock, a dummy audio driver and an
 * in-process transport that notes each URL and answers 404. A dynamic_cast shows the class that
 * was chosen, and the playing position shows that the start second reached it.
 */
#include "platform/audio/MakeMicrophone.h"
#include "platform/audio/NoisyMicrophone.h"
#include "platform/audio/PlaybackMicrophone.h"
#include "platform/audio/SdlMicrophone.h"

#include "platform/audio/WavFixture.h"
#include "platform/http/InProcessTransport.h"
#include "support/TempFolder.h"

#include "engine/MainThreadQueue.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

using platform::MakeMicrophone;
using platform::MicrophoneContext;

namespace {

class MakeMicrophoneTest : public ::testing::Test {
protected:
    MakeMicrophoneTest()
    {
        // Four seconds, enough for the file test to play on to 3.25 s without meeting the end.
        testing_audio::WriteBytes(wav, testing_audio::WavBytes(testing_audio::RampSamples(44100 * 4)));
        context.clock = clock;
        context.transport = &transport;
        context.serviceBaseUrl = "http://service/wapi";
        // SDL's dummy driver needs no sound hardware, so the tests also run on machines without
        // any.
        context.config.sdl.driver = "dummy";
    }

    // The order of these members matters: wav is built from folder, and transport takes queue and
    // writes to urls from its handler, so they must exist before it and outlive it.
    testing_support::TempFolder folder;
    std::filesystem::path wav = folder.path() / "film.wav";
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::MainThreadQueue queue;
    std::vector<std::string> urls;
    platform::InProcessTransport transport { queue, [this](const platform::HttpRequest& request) {
                                                urls.push_back(request.url);
                                                return platform::HttpResponse { 404 };
                                            } };
    MicrophoneContext context;
};

} // namespace

TEST_F(MakeMicrophoneTest, AFileSpecPlaysThatFileFromItsStartSecond)
{
    auto microphone = MakeMicrophone("file:" + wav.string() + "@1.25", std::nullopt, context);
    ASSERT_NE(dynamic_cast<platform::PlaybackMicrophone*>(microphone.get()), nullptr);
    clock->Advance(2);
    EXPECT_DOUBLE_EQ(*microphone->playingPosition(), 3.25);
    // The device name is the whole spec, start second included.
    EXPECT_EQ(microphone->devices(), std::vector<std::string> { "file:" + wav.string() + "@1.25" });
}

TEST_F(MakeMicrophoneTest, AMediaSpecAsksTheServiceForThatMediasSoundtrack)
{
    auto microphone = MakeMicrophone("media:film-7@30", std::nullopt, context);
    ASSERT_FALSE(urls.empty());
    // Requests lie on a 20 s grid, so a start at 30 s needs the stretch from 20 to 40 s first. It
    // goes out without any drain of the queue or move of the clock.
    EXPECT_EQ(urls.front(), "http://service/wapi/demo/audio/film-7?from=20&seconds=20");
    EXPECT_DOUBLE_EQ(*microphone->playingPosition(), 30.0);
}

TEST_F(MakeMicrophoneTest, ANoiseLevelWrapsTheMicrophoneInNoise)
{
    auto microphone = MakeMicrophone("file:" + wav.string(), 6.0, context);
    auto* noisy = dynamic_cast<platform::NoisyMicrophone*>(microphone.get());
    ASSERT_NE(noisy, nullptr);
    EXPECT_EQ(noisy->snrDb(), 6.0);
    EXPECT_DOUBLE_EQ(*microphone->playingPosition(), 0.0);
}

TEST_F(MakeMicrophoneTest, TheDeviceSpecsUseTheMachinesInputDevices)
{
    EXPECT_NE(
        dynamic_cast<platform::SdlMicrophone*>(MakeMicrophone("", std::nullopt, context).get()), nullptr);
    // An unknown device name is no error at this point: the microphone is made and lists no
    // devices.
    auto named = MakeMicrophone("sdl:No such microphone", std::nullopt, context);
    EXPECT_TRUE(named->devices().empty());
}

TEST_F(MakeMicrophoneTest, FailsClearlyOnWhatCannotWork)
{
    EXPECT_THROW(MakeMicrophone("radio:1", std::nullopt, context), std::invalid_argument);
    // NaN compares false with every number, so a plain range check could let it through.
    EXPECT_THROW(MakeMicrophone("file:" + wav.string(), std::nan(""), context), std::invalid_argument);
    try {
        MakeMicrophone("file:" + (folder.path() / "none.wav").string(), std::nullopt, context);
        ADD_FAILURE() << "made a microphone of a missing file";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("none.wav: cannot be opened"), std::string::npos)
            << error.what();
    }
    // This context has neither clock nor transport set. The WAV file does exist, so the second
    // throw comes from the context and not from the path.
    MicrophoneContext bare;
    EXPECT_THROW(MakeMicrophone("media:film-7", std::nullopt, bare), std::invalid_argument);
    EXPECT_THROW(MakeMicrophone("file:" + wav.string(), std::nullopt, bare), std::invalid_argument);
}
