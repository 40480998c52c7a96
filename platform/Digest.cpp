/*
 * Computes digests through OpenSSL and writes bytes as hex. The text overload forwards to the byte
 * one, and DigestHex chains that with ToHex.
 */
#include "platform/Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace platform {
namespace {

const EVP_MD* evpAlgorithm(DigestAlgorithm algorithm)
{
    switch (algorithm) {
    case DigestAlgorithm::Md5:
        return EVP_md5();
    case DigestAlgorithm::Sha1:
        return EVP_sha1();
    case DigestAlgorithm::Sha256:
        return EVP_sha256();
    }
    // Reached only by a value cast from outside the enum.
    throw std::invalid_argument("unknown digest algorithm");
}

} // namespace

std::vector<std::uint8_t> ComputeDigest(DigestAlgorithm algorithm, std::span<const std::uint8_t> bytes)
{
    // The buffer starts at the largest size OpenSSL may write and is cut to the reported length,
    // such as 32 bytes for SHA-256.
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, evpAlgorithm(algorithm), nullptr) != 1)
        throw std::runtime_error("the crypto library could not compute a digest");
    digest.resize(length);
    return digest;
}

std::vector<std::uint8_t> ComputeDigest(DigestAlgorithm algorithm, std::string_view bytes)
{
    // The explicit byte span selects the other overload; passing the view on would call this one
    // again.
    return ComputeDigest(
        algorithm, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string ToHex(std::span<const std::uint8_t> bytes, HexCase letterCase)
{
    const char* digits = letterCase == HexCase::Lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        // High half first: 0xA7 gives "a7" in lower case.
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0F]);
    }
    return hex;
}

std::string DigestHex(DigestAlgorithm algorithm, std::string_view bytes, HexCase letterCase)
{
    return ToHex(ComputeDigest(algorithm, bytes), letterCase);
}

} // namespace platform
