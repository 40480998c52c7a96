#pragma once

#include <functional>
#include <string>

namespace quorin {

// Process-wide state (statics, start-up flags, singletons) belongs to one
// running app. Its owner says how to forget it, beside the state itself, in
// a ProcessReset of static storage:
//
//   const ProcessReset forgetRecording { "RecordAudio", [] { RecordAudio::m_recordedClip.reset(); } };
//
// so a new global is reset by whoever adds it and no list elsewhere can
// miss it. The process scope runs them all before an app starts and after
// it ends; tests that run the pieces without an app run them as they end.
class ProcessReset {
public:
    // Owners go first: their teardown may still reach the state of others.
    enum class Order { Owners, State };

    ProcessReset(std::string owner, std::function<void()> reset, Order order = Order::State);
    ProcessReset(const ProcessReset&) = delete;
    ProcessReset& operator=(const ProcessReset&) = delete;

    // Every registered reset, owners first, each group in the order they
    // were registered. One that throws is logged, and the rest still run.
    static void RunAll();
};

} // namespace quorin
