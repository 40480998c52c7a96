#pragma once

#include "app/base/Context.h"

namespace quorin {

// The developer screen, registered as "Debug".
class DebugZunel final : public Context {
public:
    // Which service environment the app talks to.
    enum class DebugState { Pro = 0, Pre = 1 };

    DebugZunel()
        : Context("UI/Debug")
    {
    }

    bool showTime { false };
    // Not persisted: every run starts on production.
    DebugState currentState { DebugState::Pro };
};

} // namespace quorin
