/*
 * Passes samples from one thread to another through two indices, of which each side stores only
 * its own. Write fills free slots and then publishes its index with release order; Read loads that
 * index with acquire order and so sees the samples behind it, and the same pairing in the other
 * direction hands slots back. Neither side waits: both move what fits and return the count.
 */
#include "platform/audio/SampleRing.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

SampleRing::SampleRing(std::size_t capacity)
    : m_buffer(capacity + 1, 0.0f)
{
    if (capacity == 0)
        throw std::invalid_argument("A sample ring needs room for at least one sample");
}

std::size_t SampleRing::Write(std::span<const float> samples)
{
    const std::size_t size = m_buffer.size();
    const std::size_t write = m_writeIndex.load(std::memory_order_relaxed);
    const std::size_t read = m_readIndex.load(std::memory_order_acquire);
    // Equal indices mean empty and leave size - 1 slots free. With size 5, write 4 and read 1 the
    // result is (1 + 5 - 4 - 1) % 5 = 1.
    const std::size_t free = (read + size - write - 1) % size;
    const std::size_t count = std::min(free, samples.size());

    // Fills up to the end of the buffer first; the rest wraps to its start.
    const std::size_t firstPart = std::min(count, size - write);
    std::copy_n(samples.begin(), firstPart, m_buffer.begin() + static_cast<std::ptrdiff_t>(write));
    std::copy_n(
        samples.begin() + static_cast<std::ptrdiff_t>(firstPart), count - firstPart, m_buffer.begin());
    m_writeIndex.store((write + count) % size, std::memory_order_release);

    if (count < samples.size())
        m_dropped.fetch_add(samples.size() - count, std::memory_order_relaxed);
    return count;
}

std::size_t SampleRing::Read(std::span<float> out)
{
    const std::size_t size = m_buffer.size();
    const std::size_t read = m_readIndex.load(std::memory_order_relaxed);
    const std::size_t write = m_writeIndex.load(std::memory_order_acquire);
    const std::size_t available = (write + size - read) % size;
    const std::size_t count = std::min(available, out.size());

    const std::size_t firstPart = std::min(count, size - read);
    std::copy_n(m_buffer.begin() + static_cast<std::ptrdiff_t>(read), firstPart, out.begin());
    std::copy_n(m_buffer.begin(), count - firstPart, out.begin() + static_cast<std::ptrdiff_t>(firstPart));
    // The writer may reuse these slots as soon as it sees the new index, so the copies come first.
    m_readIndex.store((read + count) % size, std::memory_order_release);
    return count;
}

} // namespace platform
