#include "AudioSearchFixture.h"

#include "app/core/PopUpType.h"
#include "app/core/contexts/Timeline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using apptest::AudioSearchFixture;
using apptest::ChunkWatcher;
using apptest::TestApp;
using ::testing::ElementsAre;

constexpr int rate = 44100;
constexpr double frame = TestApp::frameSeconds;

class APIAudioChunkTest : public AudioSearchFixture {
protected:
    void SetUp() override { OpenSearchScreen(); }

    void StartListening()
    {
        screen().StartAudioSearch();
        ASSERT_TRUE(RunUntil([this] { return audioSearch().isSearching(); }, 1.0));
    }
};

TEST_F(APIAudioChunkTest, ChunksAreCutOnTheDesignsTimesUploadedInOrderAndDeleted)
{
    ChunkWatcher& watcher = WatchChunks();
    const double start = now();
    screen().StartAudioSearch();

    Run(7.5);

    ASSERT_EQ(watcher.chunks.size(), 3u);
    const double listeningStart = *audioSearch().listeningStartTime();
    const std::vector<double> cuts { 3, 5, 7 };
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        EXPECT_EQ(watcher.chunks[i].name, "temporalAudio" + std::to_string(i) + ".wav");
        EXPECT_NEAR(watcher.chunks[i].seenAt - start, cuts[i], 3 * frame * (i + 1)) << "chunk " << i;
        EXPECT_EQ(app.service().RequestsTo("chunk_order=" + std::to_string(i)), 1) << "chunk " << i;
    }
    // Each chunk holds the sound since the previous cut; the first one
    // since the microphone started, once the job was there.
    EXPECT_NEAR(watcher.FramesIn(0), (watcher.chunks[0].seenAt - listeningStart) * rate, 2 * frame * rate);
    EXPECT_NEAR(watcher.FramesIn(1), 2.0 * rate, 2 * frame * rate);
    EXPECT_NEAR(watcher.FramesIn(2), 2.0 * rate, 2 * frame * rate);

    Run(0.1);
    for (const auto& chunk : watcher.chunks)
        EXPECT_FALSE(std::filesystem::exists(app.dataDirectory() / chunk.name)) << chunk.name;
}

} // namespace
