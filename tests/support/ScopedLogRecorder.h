#pragma once

#include "platform/DevLog.h"
#include "platform/DevLogRecorder.h"

#include <memory>

namespace testing_support {

// Records what the engine's log receives for as long as it lives.
class ScopedLogRecorder {
public:
    ScopedLogRecorder()
    {
        m_log.AddSink(m_recorder);
        m_log.Install();
    }

    platform::DevLogRecorder& recorder() { return *m_recorder; }

private:
    std::shared_ptr<platform::DevLogRecorder> m_recorder { std::make_shared<platform::DevLogRecorder>() };
    platform::DevLog m_log;
};

} // namespace testing_support
