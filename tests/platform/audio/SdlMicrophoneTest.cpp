#include "platform/audio/SdlMicrophone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/TempFolder.h"

using platform::SdlMicrophone;

TEST(SdlMicrophone, WithoutAnAudioDriverItListsNoDeviceAndSaysSoWhenAskedToRecord)
{
    SdlMicrophone microphone({ .driver = "no-such-driver" });
    EXPECT_TRUE(microphone.devices().empty());
    try {
        microphone.Start("", false, 60, 44100);
        FAIL() << "recorded without an input device";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No input device: the microphone service lists none");
    }
}

// SDL's "disk" driver captures from a raw file in the format the device was
// opened with, on SDL's own audio thread: the whole path from the callback
// through the ring into the clip runs as with a real device.
TEST(SdlMicrophone, CapturesWhatTheDeviceDeliversIntoTheClip)
{
    testing_support::TempFolder folder;
    const auto input = folder.path() / "captured.raw";
    constexpr int frames = 8192;
    std::vector<float> sound(frames);
    for (int i = 0; i < frames; ++i)
        sound[static_cast<std::size_t>(i)] = static_cast<float>(i % 200) / 200.0f - 0.5f;
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(sound.data()), frames * sizeof(float));
    ::setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);

    SdlMicrophone microphone({ .driver = "disk", .callbackFrames = 1024 });
    ASSERT_FALSE(microphone.devices().empty());
    auto clip = microphone.Start("", false, 1, 44100);

    // Only a broken capture makes this wait run out; nothing depends on speed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (microphone.GetPosition("") < frames && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(microphone.GetPosition(""), frames);

    std::vector<float> recorded(frames);
    clip->GetData(recorded, 0);
    EXPECT_EQ(recorded, sound);
    microphone.End("");
    EXPECT_FALSE(microphone.IsRecording(""));
}
