#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DigestAlgorithm { Md5, Sha1, Sha256 };

enum class HexCase { Lower, Upper };

// The raw digest of `bytes`. Throws std::runtime_error if the crypto library
// refuses (which only happens when it is misconfigured).
std::vector<std::uint8_t> ComputeDigest(DigestAlgorithm algorithm, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ComputeDigest(DigestAlgorithm algorithm, std::string_view bytes);

// Two hexadecimal digits per byte, in order, no separators.
std::string ToHex(std::span<const std::uint8_t> bytes, HexCase letterCase = HexCase::Lower);

std::string DigestHex(DigestAlgorithm algorithm, std::string_view bytes, HexCase letterCase = HexCase::Lower);

inline std::string Md5Hex(std::string_view bytes, HexCase letterCase = HexCase::Lower)
{
    return DigestHex(DigestAlgorithm::Md5, bytes, letterCase);
}

inline std::string Sha1Hex(std::string_view bytes, HexCase letterCase = HexCase::Lower)
{
    return DigestHex(DigestAlgorithm::Sha1, bytes, letterCase);
}

inline std::string Sha256Hex(std::string_view bytes, HexCase letterCase = HexCase::Lower)
{
    return DigestHex(DigestAlgorithm::Sha256, bytes, letterCase);
}

} // namespace platform
