#pragma once

#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

namespace platform {

// A lock-free ring of float samples for one writer thread (the audio
// callback) and one reader thread (the main thread). When the reader falls a
// whole ring behind, new samples are dropped and counted, never torn.
class SampleRing {
public:
    explicit SampleRing(std::size_t capacity);

    // Writer side. Returns how many samples fitted.
    std::size_t Write(std::span<const float> samples);
    // Reader side. Returns how many samples were copied into `out`.
    std::size_t Read(std::span<float> out);

    std::size_t capacity() const { return m_buffer.size() - 1; }
    // Samples the writer could not store so far.
    std::size_t dropped() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    // One slot stays empty so that full and empty differ.
    std::vector<float> m_buffer;
    std::atomic<std::size_t> m_readIndex { 0 };
    std::atomic<std::size_t> m_writeIndex { 0 };
    std::atomic<std::size_t> m_dropped { 0 };
};

} // namespace platform
