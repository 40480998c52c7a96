/*
 * Turns a client digest into a self-describing text and checks a digest by deriving the key again
 * with the salt and iteration count found in that text. Since the count travels with the hash,
 * hashes made under another iteration setting still verify. A gate turn is held around the
 * derivation in both directions.
 */
#include "service/accounts/PasswordHasher.h"

#include "service/api/RandomId.h"
#include "service/store/TextFolding.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace service {

namespace {

constexpr std::size_t saltBytes = 16;
constexpr std::size_t keyBytes = 32;
constexpr std::size_t clientDigestLength = 40;
constexpr std::string_view scheme = "pbkdf2_sha256";

std::string ToHex(const unsigned char* data, std::size_t size)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: byte 0xA7 becomes "a7".
        out.push_back(hex[data[i] >> 4]);
        out.push_back(hex[data[i] & 0x0F]);
    }
    return out;
}

std::string DeriveKey(std::string_view digest, std::string_view saltHex, int iterations)
{
    const std::string normalised = LowerAscii(digest);
    std::array<unsigned char, keyBytes> key {};
    // The salt goes in as its hex characters, not as decoded bytes. Hash and Verify share this;
    // changing it would make existing hashes fail.
    if (PKCS5_PBKDF2_HMAC(normalised.data(), static_cast<int>(normalised.size()),
            reinterpret_cast<const unsigned char*>(saltHex.data()), static_cast<int>(saltHex.size()),
            iterations, EVP_sha256(), static_cast<int>(key.size()), key.data())
        != 1)
        throw std::runtime_error("password hashing failed");
    return ToHex(key.data(), key.size());
}

std::vector<std::string_view> SplitDollar(std::string_view text)
{
    // Empty pieces are kept, so "a$$b" gives three parts and a text without "$" gives one. The
    // views point into `text`.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto next = text.find('$', start);
        parts.push_back(
            text.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
        if (next == std::string_view::npos)
            return parts;
        start = next + 1;
    }
}

} // namespace

PasswordHasher::PasswordHasher(int iterations, std::size_t running, std::size_t queued)
    : _iterations(iterations < 1 ? 1 : iterations)
    , _gate(running, queued)
{
}

std::string PasswordHasher::Hash(std::string_view clientDigest) const
{
    const std::string salt = RandomHex(saltBytes);
    // Held until the return expression has derived the key.
    const HashingGate::Turn turn(_gate);
    return std::string(scheme) + "$" + std::to_string(_iterations) + "$" + salt + "$"
        + DeriveKey(clientDigest, salt, _iterations);
}

bool PasswordHasher::Verify(std::string_view clientDigest, std::string_view stored) const
{
    const auto parts = SplitDollar(stored);
    if (parts.size() != 4 || parts[0] != scheme)
        return false;
    int iterations = 0;
    try {
        // stoi throws for text that is no number or exceeds int; both count as unreadable.
        iterations = std::stoi(std::string(parts[1]));
    } catch (const std::exception&) {
        return false;
    }
    if (iterations < 1)
        return false;
    // Unreadable texts were turned away above, so they take no slot.
    const HashingGate::Turn turn(_gate);
    const std::string expected = DeriveKey(clientDigest, parts[2], iterations);
    // The sizes must match first, because CRYPTO_memcmp reads the same number of bytes from both
    // sides.
    return expected.size() == parts[3].size()
        && CRYPTO_memcmp(expected.data(), parts[3].data(), expected.size()) == 0;
}

bool PasswordHasher::IsClientDigest(std::string_view text)
{
    if (text.size() != clientDigestLength)
        return false;
    for (const char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return false;
    }
    return true;
}

} // namespace service
