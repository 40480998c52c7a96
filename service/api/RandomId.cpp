/*
 * Draws bytes from OpenSSL's generator and writes them as hex.
 */
#include "service/api/RandomId.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace service {

std::string RandomHex(std::size_t bytes)
{
    std::vector<unsigned char> buffer(bytes);
    // RAND_bytes returns 1 on success only; any other result must not yield an identifier.
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1)
        throw std::runtime_error("the system's random generator failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    // Two digits per byte: 16 bytes give 32 characters, and 32 give the 64 that IsResetToken
    // expects.
    for (const unsigned char b : buffer) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 0x0F]);
    }
    return out;
}

} // namespace service
