#pragma once

#include <chrono>
#include <functional>
#include <future>

namespace service {

// Runs `work` on another thread and calls `beat` with the time so far once a
// second until it is done, so a long step that reports nothing of its own
// never leaves the log silent. Returns what `work` returns; rethrows what it throws.
template <class Work>
auto WithHeartbeat(Work work, const std::function<void(std::chrono::seconds soFar)>& beat)
{
    auto running = std::async(std::launch::async, std::move(work));
    const auto started = std::chrono::steady_clock::now();
    while (running.wait_for(std::chrono::seconds(1)) != std::future_status::ready)
        beat(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started));
    return running.get();
}

} // namespace service
