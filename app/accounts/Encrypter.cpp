/*
 * Turns a text into its SHA-1 digest, as raw bytes or as lower-case hexadecimal built from those
 * same bytes.
 */
#include "app/accounts/Encrypter.h"

#include "platform/Digest.h"

namespace quorin {

std::vector<std::uint8_t> Encrypter::SHA1_Encrypt(const std::string& plainText)
{
    return platform::ComputeDigest(platform::DigestAlgorithm::Sha1, plainText);
}

std::string Encrypter::SHA1_Encrypt_String(const std::string& plainText)
{
    return platform::ToHex(SHA1_Encrypt(plainText), platform::HexCase::Lower);
}

} // namespace quorin
