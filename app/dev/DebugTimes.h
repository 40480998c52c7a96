#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"

#include <string>

namespace quorin {

class APIAudioChunk;

// A number of seconds as the timers show it: two-digit seconds, ":",
// two-digit hundredths ("03:25").
std::string TimerText(float seconds);
// The three timers of an audio search: since it started, since its last
// chunk, since its last results request.
std::string TimersText(const APIAudioChunk& search);

// Holds the developer screen's timers label, hidden until the timers are
// switched on. It lives above the screens, so the timers of a search show
// on the screen that runs it; while shown it follows the search engine's
// audio search itself.
class DebugTimes final : public engine::Component {
public:
    static inline engine::Handle<DebugTimes> _instance;

    engine::Handle<engine::Text> times;

protected:
    void Awake() override;
    void Update() override;
};

} // namespace quorin
