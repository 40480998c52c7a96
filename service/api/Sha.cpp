/*
 * Hashes a byte string with OpenSSL and returns the digest as hex text: 40 characters for SHA-1,
 * 64 for SHA-256.
 */
#include "service/api/Sha.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace service {

namespace {

std::string DigestHex(const EVP_MD* algorithm, std::string_view data)
{
    // Large enough for any OpenSSL digest; length receives the real size.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, algorithm, nullptr) != 1)
        throw std::runtime_error("digest failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xA7 becomes "a7".
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0F]);
    }
    return out;
}

} // namespace

std::string Sha1Hex(std::string_view data)
{
    return DigestHex(EVP_sha1(), data);
}

std::string Sha256Hex(std::string_view data)
{
    return DigestHex(EVP_sha256(), data);
}

} // namespace service
