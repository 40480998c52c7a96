#pragma once

#include <cstdint>
#include <string_view>

namespace service::demo {

// The free choices of one picture's composition, the same for the same seed.
class ArtRandom {
public:
    explicit ArtRandom(std::uint32_t seed)
        : m_state(seed * 2654435761u + 0x9E3779B9u)
    {
    }

    std::uint32_t Next()
    {
        std::uint32_t z = (m_state += 0x9E3779B9u); // a 32-bit splitmix
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        return z ^ (z >> 16);
    }
    // From low to high.
    float Real(float low, float high)
    {
        return low + (high - low) * static_cast<float>(Next() >> 8) / 16777216.0f;
    }
    int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint32_t>(count)); }
    bool Chance(float share) { return Real(0, 1) < share; }

private:
    std::uint32_t m_state;
};

// FNV-1a: a seed from a text.
inline std::uint32_t SeedOf(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

} // namespace service::demo
