/*
 * Runs the auto search component in the fixture's app and checks the JSON lines it writes into a
 * string stream. One test plays a known soundtrack and expects a timeline line and a quit request;
 * the other plays nothing and expects a not_found line while the app stays up. The text is parsed
 * only after the frames have run, so each test sees the finished output.
 */
#include "../search/AudioSearchFixture.h"

#include "app/automation/AutoSearch.h"
#include "app/screens/SearchEngineDesign.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using apptest::AudioSearchFixture;

class AutoSearchTest : public AudioSearchFixture {
protected:
    void StartAutoSearch(bool quitAfterwards)
    {
        engine::Scenes::CreateKeptNode("autoSearch").AddComponent<quorin::AutoSearch>(out, quitAfterwards);
    }

    std::vector<nlohmann::json> Lines() const
    {
        std::vector<nlohmann::json> lines;
        std::istringstream text(out.str());
        // The parser throws on text that is not JSON, so a stray line in the output fails the test
        // here.
        for (std::string line; std::getline(text, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::ostringstream out;
};

TEST_F(AutoSearchTest, AnExactMatchPrintsTheTimelineLineWithTheTruthAndQuitsWhenAsked)
{
    const auto media = apptest::MediaWithSoundtracks(soundtrackSeconds);
    const service::MediaRecord& playing = media.at(4);
    auto microphone = PlayMedia(playing.guid, 8.0);
    StartAutoSearch(true);

    ASSERT_TRUE(RunUntil([this] { return app.ended(); }, 30));

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u) << out.str();
    const nlohmann::json& line = lines[0];
    // Checked on the raw text, because nlohmann::json sorts an object's keys and the parsed line
    // no longer tells which came first.
    EXPECT_EQ(out.str().substr(0, out.str().find(",\"media\"")), R"({"event":"timeline")")
        << "the event comes first";
    EXPECT_EQ(line["media"], playing.guid);
    EXPECT_EQ(line["media_type"], static_cast<int>(playing.type));
    EXPECT_NEAR(line["time"].get<double>(), line["mic_position"].get<double>(), 1.0);
    EXPECT_GT(line["listened"].get<double>(), 2.5);
    EXPECT_LT(line["listened"].get<double>(), 10.0);
    EXPECT_TRUE(app.quitRequested());
}

TEST_F(AutoSearchTest, ASearchThatFindsNothingSaysSoAndTheAppKeepsRunning)
{
    StartAutoSearch(false);

    Run(30);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u) << out.str();
    // The listened value is dumped back into the expected text, which pins the keys, their order
    // and the closing newline without knowing the number beforehand.
    EXPECT_EQ(out.str(), R"({"event":"not_found","listened":)" + lines[0]["listened"].dump() + "}\n");
    // The design's maximum and extra time, counted from the job's creation.
    using Design = quorin::SearchEngineDesign;
    EXPECT_NEAR(lines[0]["listened"].get<double>(),
        Design::audioMaxSearchingInterval + Design::audioExtraAskingTime, 0.5);
    EXPECT_FALSE(app.quitRequested());
}

} // namespace
