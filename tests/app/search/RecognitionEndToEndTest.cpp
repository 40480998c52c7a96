#include "AudioSearchFixture.h"

#include "app/core/contexts/Timeline.h"
#include "app/records/BaseMediaData.h"

#include <gtest/gtest.h>

#include <optional>
#include <variant>

namespace {

using apptest::AudioSearchFixture;

struct Listening {
    std::size_t media; // among the demo media with a soundtrack
    double from; // s of the soundtrack playing when the search starts
    std::optional<double> snrDb;
};

std::string GuidOf(const quorin::DataSchemes::BaseMediaData& media)
{
    return std::visit(
        [](const auto& record) -> std::string {
            if constexpr (requires { record.guid; })
                return record.guid.value_or("");
            else
                return "";
        },
        media);
}

void PrintTo(const Listening& l, std::ostream* out)
{
    *out << "media " << l.media << " from " << l.from << " s";
    if (l.snrDb)
        *out << " at " << *l.snrDb << " dB SNR";
}

class RecognitionEndToEnd : public AudioSearchFixture, public ::testing::WithParamInterface<Listening> { };

// The whole way: the soundtrack plays into the microphone, the app listens,
// the real recogniser names the media, and the timeline opens at the second
// that is playing.
TEST_P(RecognitionEndToEnd, TheTimelineOpensOnThePlayingMediaWithinASecondOfItsPosition)
{
    const Listening listening = GetParam();
    const auto media = apptest::MediaWithSoundtracks(soundtrackSeconds);
    ASSERT_LT(listening.media, media.size());
    const service::MediaRecord& playing = media[listening.media];
    OpenSearchScreen();
    auto microphone = PlayMedia(playing.guid, listening.from, listening.snrDb);

    screen().StartAudioSearch();
    ASSERT_TRUE(RunUntil([this] { return app.currentScreen() == "Timeline"; }, 25))
        << "no exact match for " << playing.title;
    const double truth = *microphone->playingPosition();

    EXPECT_EQ(GuidOf(timeline().genericMediaData), playing.guid) << playing.title;
    EXPECT_TRUE(timeline().timelineByTime);
    EXPECT_NEAR(timeline().timelineTime, truth, 1.0) << playing.title;
}

INSTANTIATE_TEST_SUITE_P(Media, RecognitionEndToEnd,
    ::testing::Values(Listening { 0, 2.0, {} }, Listening { 3, 11.5, {} }, Listening { 7, 6.0, {} },
        Listening { 12, 15.25, {} }, Listening { 5, 4.0, 0.0 }, Listening { 10, 9.0, 0.0 }));

} // namespace
