#pragma once

#include <coroutine>
#include <utility>

namespace engine {

// The one owner of a coroutine frame: the frame is destroyed with its owner
// unless Release hands it to whoever runs it from then on. Routine and Task
// keep their frames in one of these, so neither spells out the moves.
template <class Promise> class OwnedCoroutine {
public:
    using Handle = std::coroutine_handle<Promise>;

    explicit OwnedCoroutine(Handle handle) noexcept
        : m_handle(handle)
    {
    }
    OwnedCoroutine(OwnedCoroutine&& other) noexcept
        : m_handle(std::exchange(other.m_handle, {}))
    {
    }
    OwnedCoroutine& operator=(OwnedCoroutine&& other) noexcept
    {
        if (this != &other) {
            Destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    OwnedCoroutine(const OwnedCoroutine&) = delete;
    OwnedCoroutine& operator=(const OwnedCoroutine&) = delete;
    ~OwnedCoroutine() { Destroy(); }

    // Empty once moved from or released.
    Handle get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return static_cast<bool>(m_handle); }

    Handle Release() noexcept { return std::exchange(m_handle, {}); }

private:
    void Destroy() noexcept
    {
        if (m_handle)
            m_handle.destroy();
    }

    Handle m_handle;
};

} // namespace engine
