#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"

#include <iosfwd>

namespace quorin {

// The app listening by itself, for scripts and measurements (--auto-search):
// once the first screen is open it opens the search screen and starts an
// audio search, then writes one JSON line on `out` when an exact match opens
// the timeline
//   {"event":"timeline","media":"<guid>","media_type":N,"time":T,"listened":L,"mic_position":P}
// (the second the timeline opens at, the seconds since listening began and
// the second the playing microphone is at, null for a real one), or
//   {"event":"not_found","listened":L}
// when the search ends without one. With `quitAfterwards` the app then
// quits.
class AutoSearch final : public engine::Component {
public:
    AutoSearch(std::ostream& out, bool quitAfterwards);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartListening();
    void OnContextChanged();
    void ReportNotFound();
    void Finish();
    // Seconds since the search's microphone started; 0 before.
    double ListenedSeconds() const;

    std::ostream& _out;
    bool _quitAfterwards { false };
    bool _listening { false };
    bool _reported { false };
    engine::Subscription _contextChanged;
    engine::Subscription _popUp;
    engine::Subscription _completed;
};

} // namespace quorin
