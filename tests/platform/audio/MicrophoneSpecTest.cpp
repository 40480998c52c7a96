/*
 * Runs the spec parser over tables of strings, one table of accepted forms with the parts they
 * must give and one of bad forms with the reason they must be refused for. A spec is a kind, a
 * colon and a target, and for files and media an optional '@' with a start second. The text of the
 * case is printed with a failure, since many cases share one loop.
 */
#include "platform/audio/MicrophoneSpec.h"

#include <gtest/gtest.h>

using platform::MicrophoneSpec;
using platform::ParseMicrophoneSpec;
using Kind = platform::MicrophoneSpec::Kind;

TEST(MicrophoneSpec, ReadsEveryForm)
{
    struct Case {
        std::string text;
        Kind kind;
        std::string target;
        double start;
    };
    const std::vector<Case> cases {
        { "", Kind::Device, "", 0 },
        { "sdl", Kind::Device, "", 0 },
        { "sdl:USB Audio: Mic", Kind::Device, "USB Audio: Mic", 0 },
        { "file:/tmp/film.wav", Kind::File, "/tmp/film.wav", 0 },
        { "file:/tmp/film.wav@754.5", Kind::File, "/tmp/film.wav", 754.5 },
        { "file:/tmp/a@b.wav@0", Kind::File, "/tmp/a@b.wav", 0 },
        { "media:0b6a-42@1200", Kind::Media, "0b6a-42", 1200 },
        { "media:0b6a-42", Kind::Media, "0b6a-42", 0 },
    };
    for (const auto& c : cases) {
        const MicrophoneSpec parsed = ParseMicrophoneSpec(c.text);
        EXPECT_EQ(parsed.kind, c.kind) << c.text;
        EXPECT_EQ(parsed.target, c.target) << c.text;
        EXPECT_EQ(parsed.startSeconds, c.start) << c.text;
    }
}

TEST(MicrophoneSpec, RejectsABadOneSayingWhy)
{
    struct Case {
        std::string text;
        std::string reason;
    };
    // Infinity is refused as not being a number of seconds, though C's number parsing would accept
    // it. A negative start does parse and gets a reason of its own.
    const std::vector<Case> cases {
        { "mic", "unknown kind 'mic'" },
        { "http://x/y.wav", "unknown kind 'http'" },
        { "file:", "no file path" },
        { "file:@12", "no file path" },
        { "media:@12", "no media guid" },
        { "media:abc@", "'' after '@' is not a number of seconds" },
        { "media:abc@ten", "'ten' after '@' is not a number of seconds" },
        { "media:abc@-3", "the start must be 0 s or later" },
        { "file:/tmp/a@b.wav", "'b.wav' after '@' is not a number of seconds" },
        { "media:abc@inf", "'inf' after '@' is not a number of seconds" },
        { "sdl:", "no device name" },
    };
    for (const auto& c : cases) {
        try {
            ParseMicrophoneSpec(c.text);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::invalid_argument& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("Bad microphone '" + c.text + "'"), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            EXPECT_NE(text.find("file:PATH[@SECONDS]"), std::string::npos) << text;
        }
    }
}
