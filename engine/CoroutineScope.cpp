/*
 * Runs a coroutine chain and destroys it at a safe moment. Run counts nested resumptions in
 * m_running; a stop or finish takes effect through End only when that count is back at zero.
 */
#include "engine/CoroutineScope.h"

#include <utility>

namespace engine {

CoroutineScope::CoroutineScope(std::coroutine_handle<> root, EndedCallback onEnded)
    : m_root(root)
    , m_onEnded(std::move(onEnded))
{
}

// Frees the root of a scope that never reached End.
CoroutineScope::~CoroutineScope()
{
    if (m_root)
        m_root.destroy();
}

void CoroutineScope::Run(std::coroutine_handle<> handle)
{
    if (m_stopped || m_ended || !handle)
        return;
    auto keepAlive = shared_from_this();
    ++m_running;
    handle.resume();
    --m_running;
    if (m_running == 0 && (m_finished || m_stopped))
        End();
}

void CoroutineScope::Stop()
{
    if (m_ended)
        return;
    m_stopped = true;
    if (m_running == 0)
        End();
}

void CoroutineScope::End()
{
    if (m_ended)
        return;
    m_ended = true;
    // The callback may drop the owner's last reference, which would delete this object before the
    // root is destroyed.
    auto keepAlive = shared_from_this();
    if (m_onEnded)
        std::exchange(m_onEnded, {})(*this, m_finished && !m_stopped);
    // Destroying the root destroys every frame it owns; their pending waits
    // cancel themselves as their awaiters go.
    if (auto root = std::exchange(m_root, {}))
        root.destroy();
}

} // namespace engine
