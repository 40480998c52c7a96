/*
 * Runs the recognizer end to end on synthetic media: clips are cut from soundtracks and narrated
 * speech, degraded as a room, a phone or another speed would, and sent through a job as WAV. The
 * suite ingests the media once into a database in a temporary folder, and the tests share that
 * recognizer, the narration samples and a reel of talk that is not ingested. One test expects an
 * exact match at the right position for each hearing. The other expects talk and unindexed music
 * to stay below exact.
 */
#include "bench/support/Degradations.h"
#include "bench/support/Speech.h"
#include "service/demo/Soundtrack.h"
#include "service/recognition/Recognizer.h"
#include "service/recognition/Wav.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace service;
using namespace service::recognition;

namespace {

constexpr int kRate = 44100;
// Must outlast the latest stretch read: from 40 s, 8 s heard at 25/24 speed ends near 48.3 s.
constexpr double kSoundtrackSeconds = 60.0;
const std::vector<std::string> kSoundtracks { "film-a", "film-b", "episode-c" };

// A recording of real speech, indexed like a soundtrack: a narrated documentary.
const std::vector<eval::Utterance> kNarration {
    { "en-us", "In the high valleys, the river carves its way through ancient stone, and the herds follow it "
               "south as the first snow arrives." },
    { "es", "Durante siglos, los pescadores de esta costa han leído el mar en el color de las nubes." },
    { "ca", "A la tardor, els boscos es tornen vermells i els ocells marxen cap al sud." },
    { "en-us+f3", "Nobody knows exactly how the old bridge was built, only that it has never once fallen." },
};

// The cast is explicit because a count of fractional seconds does not convert implicitly to a
// clock of whole ticks; what is left of a tick is cut off.
TimePoint At(double seconds)
{
    return TimePoint {} + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Indexed media and the espeak-ng speech, made once for the suite.
class LivingRoomTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder comes first: the database and the spoken files are placed in it.
        folder_ = new testing_support::TempFolder();
        recognizer_ = new Recognizer((folder_->path() / "service.db").string());
        for (const std::string& guid : kSoundtracks)
            recognizer_->IngestSamples(guid, SoundtrackAt(guid, 0.0, kSoundtrackSeconds), kRate);
        narration_ = new std::vector<float>();
        // Utterances are joined without gaps, so an index into the joined samples divided by kRate
        // is the time in the documentary.
        for (const eval::Utterance& utterance : kNarration) {
            const auto spoken = eval::Speak(utterance, kRate, folder_->path());
            narration_->insert(narration_->end(), spoken.begin(), spoken.end());
        }
        recognizer_->IngestSamples("documentary", *narration_, kRate);
        talk_ = new std::vector<float>(eval::SpeechReel(kRate, folder_->path()));
    }
    static void TearDownTestSuite()
    {
        // The recognizer goes before the folder that holds its database.
        delete talk_;
        delete narration_;
        delete recognizer_;
        delete folder_;
    }

    static std::vector<float> SoundtrackAt(const std::string& guid, double from, double seconds)
    {
        return demo::Soundtrack(demo::SoundtrackSeed(guid)).Render(from, seconds, kRate);
    }
    static std::vector<float> Media(const std::string& guid, double from, double seconds)
    {
        if (guid == "documentary") {
            // Only the end is clamped to the recording, so `from` must lie within it. A start of
            // 0.5 s is sample 22050.
            const auto first = static_cast<std::size_t>(from * kRate);
            const auto count = static_cast<std::size_t>(seconds * kRate);
            return { narration_->begin() + static_cast<std::ptrdiff_t>(first),
                narration_->begin() + static_cast<std::ptrdiff_t>(std::min(narration_->size(), first + count)) };
        }
        return SoundtrackAt(guid, from, seconds);
    }
    static double NarrationSeconds() { return static_cast<double>(narration_->size()) / kRate; }
    static const std::vector<float>& Talk() { return *talk_; }

    // One job with the clip as its only chunk, answered when the chunk arrives.
    JobReport Recognise(const std::vector<float>& clip)
    {
        // The recognizer outlives each test, so the counter is static too and job names do not
        // repeat across tests.
        const std::string job = "job-" + std::to_string(nextJob_++);
        // The same time in all three calls leaves no elapsed time to add to the reported position.
        recognizer_->CreateJob(job, At(0));
        recognizer_->AddChunk(job, 0, EncodeWav(clip, kRate), std::nullopt, At(0));
        return recognizer_->Report(job, At(0));
    }

private:
    static inline testing_support::TempFolder* folder_ = nullptr;
    static inline Recognizer* recognizer_ = nullptr;
    static inline std::vector<float>* narration_ = nullptr;
    static inline std::vector<float>* talk_ = nullptr;
    static inline int nextJob_ = 0;
};

struct Hearing {
    const char* name;
    // Media seconds that pass per second heard; the test changes the speed before calling `apply`.
    double speed { 1.0 };
    std::function<std::vector<float>(std::vector<float>, const std::vector<float>& talk)> apply;
};

const std::vector<Hearing>& Hearings()
{
    static const std::vector<Hearing> hearings {
        { "room 0.5 s", 1.0, [](auto clip, const auto&) { return eval::Room(clip, kRate, 0.5, 5); } },
        { "phone path", 1.0, [](auto clip, const auto&) { return eval::PhonePath(clip, kRate, 6); } },
        { "speed +4.2 %", 25.0 / 24.0, [](auto clip, const auto&) { return clip; } },
        { "speed -2 %", 0.98, [](auto clip, const auto&) { return clip; } },
        { "living room", 1.0,
            [](auto clip, const auto& talk) {
                // The talk is mixed in first, so that it passes through the same room and phone as
                // the soundtrack.
                return eval::PhonePath(eval::Room(eval::MixAt(clip, talk, 5.0), kRate, 0.5, 8), kRate, 9);
            } },
    };
    return hearings;
}

} // namespace

TEST_F(LivingRoomTest, SoundtracksAndSpeechAreRecognisedThroughRoomPhoneAndSpeed)
{
    constexpr double kClipSeconds = 8.0;
    struct Clip {
        std::string guid;
        double from;
    };
    // The first documentary clip starts 9.4 s before the end, enough for the 8.33 s read at the
    // fastest speed; a shorter narration starts at 0.
    const std::vector<Clip> clips { { "film-a", 12.5 }, { "episode-c", 40.0 },
        { "documentary", std::max(0.0, NarrationSeconds() - kClipSeconds * 1.05 - 1.0) }, { "documentary", 0.5 } };
    for (const Hearing& hearing : Hearings()) {
        for (const Clip& clip : clips) {
            // Reads more media for a faster hearing, 8.33 s at 25/24, so that about 8 s are heard
            // at either speed.
            std::vector<float> audio = Media(clip.guid, clip.from, kClipSeconds * hearing.speed);
            if (hearing.speed != 1.0)
                audio = eval::ChangeSpeed(audio, hearing.speed);
            // Speech over speech is a quarrel, not a living room: the talk goes over soundtracks.
            if (clip.guid == "documentary" && std::string(hearing.name) == "living room")
                continue;
            const JobReport report = Recognise(hearing.apply(audio, Talk()));
            // Stops the test here, since the checks below read results[0].
            ASSERT_FALSE(report.results.empty()) << hearing.name << ", " << clip.guid << " at " << clip.from;
            EXPECT_EQ(report.status, 11) << hearing.name << ", " << clip.guid << " at " << clip.from;
            EXPECT_EQ(report.results[0].mediaGuid, clip.guid) << hearing.name;
            // The media has moved on by the clip's length times its speed.
            EXPECT_NEAR(report.results[0].time, clip.from + kClipSeconds * hearing.speed, 0.1)
                << hearing.name << ", " << clip.guid << " at " << clip.from;
        }
    }
}

// Status 11 is the exact match; a lower status, even one naming a candidate, passes.
TEST_F(LivingRoomTest, TalkAloneAndUnindexedMusicAreNeverAnExactMatch)
{
    for (double from : { 0.0, 9.0, 17.0 }) {
        const auto& talk = Talk();
        const auto first = static_cast<std::size_t>(from * kRate);
        // As the start is not clamped, the reel must last at least 17 s.
        const std::vector<float> clip(talk.begin() + static_cast<std::ptrdiff_t>(first),
            talk.begin() + static_cast<std::ptrdiff_t>(std::min(talk.size(), first + 8 * kRate)));
        EXPECT_LT(Recognise(eval::PhonePath(eval::Room(clip, kRate, 0.5, 1), kRate, 2)).status, 11) << from;
        for (double speed : { 1.0, 1.03 }) {
            const auto music = eval::ChangeSpeed(SoundtrackAt("not-indexed", 20.0 + from, 8.0 * speed), speed);
            EXPECT_LT(Recognise(music).status, 11) << "unindexed music at " << from << ", speed " << speed;
        }
    }
}
