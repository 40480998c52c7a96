#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct SdlCaptureConfig {
    // Empty: SDL's own choice (or SDL_AUDIODRIVER). Tests name "disk".
    std::string driver;
    // Sample frames per callback: 1024 is 23 ms at 44.1 kHz, well inside a
    // chunk's accuracy and big enough to keep the callback rate low.
    int callbackFrames { 1024 };
};

struct PlaybackConfig {
    // Sample frames produced per pass: bounds the scratch buffer, not the
    // amount produced per frame.
    int blockFrames { 4096 };
    // Seconds. A stretch of a remote recording that is still missing this
    // long after it should have played is recorded as silence, as a room
    // goes quiet when the television stalls; shorter gaps are waited for so
    // that a reply a few frames late loses nothing.
    double maxLagSeconds { 2.0 };
};

struct SoundtrackFetchConfig {
    // Seconds per request: a few chunks' worth, about 1.7 MB of 44.1 kHz
    // mono, far below what the service accepts in one request (120 s).
    double stretchSeconds { 20.0 };
    // Seconds of sound kept requested ahead of the playing position, so
    // playback never waits on a reply even on a slow loopback.
    double aheadSeconds { 45.0 };
    // Seconds kept behind the playing position: a recording started a
    // moment ago may still need them.
    double behindSeconds { 5.0 };
    // Seconds before a failed stretch is asked for again: a missing service
    // is not hammered once per frame.
    double retrySeconds { 2.0 };
};

struct PinkNoiseConfig {
    // Rows of the Voss-McCartney generator: row r changes every 2^(r+1)
    // samples, so 16 rows keep the 1/f slope down to below 1 Hz at 44.1 kHz.
    int rows { 16 };
    // Same noise on every run, so a measurement can be repeated.
    std::uint64_t seed { 0x51C0FFEEull };
};

struct MicrophoneConfig {
    SdlCaptureConfig sdl;
    PlaybackConfig playback;
    SoundtrackFetchConfig soundtrack;
    PinkNoiseConfig noise;
};

} // namespace platform
