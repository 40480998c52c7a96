#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// A recording that a playback microphone plays: mono frames at the source's
// own rate, numbered from the recording's start.
class PcmSource {
public:
    virtual ~PcmSource() = default;

    // Hz; 0 while unknown (a remote source learns it from its first reply).
    virtual int sampleRate() const = 0;
    // Frames in the recording; nothing when it has no end.
    virtual std::optional<std::int64_t> frameCount() const = 0;
    // Fills `out` with frames [first, first + out.size()) when all of them
    // are at hand; false (and `out` untouched) when some are not yet. Frames
    // past the end of a finite recording read as silence.
    virtual bool Read(std::int64_t first, std::span<float> out) = 0;
    // Told which seconds are wanted: from `fromSeconds` (the next one to be
    // recorded) to what plays at `playingSeconds` and shortly after. A remote
    // source fetches them and forgets what lies before.
    virtual void Want(double /*fromSeconds*/, double /*playingSeconds*/) { }
};

} // namespace platform
