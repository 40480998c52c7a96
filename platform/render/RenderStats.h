#pragma once

#include <cstddef>

namespace platform {

// What the renderer's caches did, for tests and benchmarks.
struct RenderStats {
    std::size_t textCacheHits { 0 };
    std::size_t textCacheMisses { 0 };
    std::size_t cachedTexts { 0 };
    std::size_t cachedPictures { 0 };
};

} // namespace platform
