/*
 * Picks how many float lanes the front end's loops use: the processor is asked once, on first use,
 * and a process-wide switch can hold later calls to four.
 */
#include "service/recognition/VectorWidth.h"

#include <atomic>

namespace service::recognition {
namespace {

VectorWidth Widest()
{
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_cpu_supports("avx2") ? VectorWidth::Eight : VectorWidth::Four;
#else
    return VectorWidth::Four;
#endif
}

std::atomic<bool> narrowed { false };

} // namespace

VectorWidth FrontEndWidth()
{
    static const VectorWidth widest = Widest();
    // Relaxed order is enough, as the flag guards no other data.
    return narrowed.load(std::memory_order_relaxed) ? VectorWidth::Four : widest;
}

void NarrowFrontEnd(bool narrow)
{
    narrowed.store(narrow, std::memory_order_relaxed);
}

} // namespace service::recognition
