#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorin {

// Passwords leave the device only as the SHA-1 digest of their UTF-8 bytes;
// the service keeps and compares that digest, never the password.
class Encrypter {
public:
    // The 20-byte digest.
    static std::vector<std::uint8_t> SHA1_Encrypt(const std::string& plainText);
    // The digest as 40 lower-case hexadecimal digits, as the service expects.
    static std::string SHA1_Encrypt_String(const std::string& plainText);
};

} // namespace quorin
