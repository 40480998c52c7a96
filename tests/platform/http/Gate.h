#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testing_http {

// Holds server handlers until the test lets them go, so a transfer stays in
// flight for as long as the test needs it to.
class Gate {
public:
    void Open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

    void Arrive()
    {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_open; });
    }

    bool WaitForArrivals(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_arrived >= count; });
    }

    int arrived()
    {
        std::lock_guard lock(m_mutex);
        return m_arrived;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open { false };
    int m_arrived { 0 };
};

} // namespace testing_http
