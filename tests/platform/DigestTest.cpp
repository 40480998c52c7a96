/*
 * Checks the hashing helpers against fixed digests, then the pieces around them one by one: letter
 * case, the helpers named after an algorithm, raw byte input and the hex writer. The table test
 * goes through hashing and hex writing together, so a failure there can come from either step. The
 * ToHex test does no hashing and tells the two apart.
 */
#include "platform/Digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::DigestAlgorithm;
using platform::HexCase;

// One expected digest. The comparison is an exact string match, so lowerHex must be written in
// lower case.
struct KnownDigest {
    DigestAlgorithm algorithm;
    std::string input;
    std::string lowerHex;
};

// Published test vectors (RFC 1321, FIPS 180).
const KnownDigest knownDigests[] = {
    { DigestAlgorithm::Md5, "", "d41d8cd98f00b204e9800998ecf8427e" },
    { DigestAlgorithm::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72" },
    { DigestAlgorithm::Md5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
    { DigestAlgorithm::Sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
    { DigestAlgorithm::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
    { DigestAlgorithm::Sha1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
        "84983e441c3bd26ebaae4aa1f95129e5e54670f1" },
    { DigestAlgorithm::Sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
    { DigestAlgorithm::Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
};

TEST(Digest, MatchesPublishedVectorsInLowerCase)
{
    for (const auto& known : knownDigests) {
        SCOPED_TRACE(known.input);
        EXPECT_EQ(platform::DigestHex(known.algorithm, known.input), known.lowerHex);
    }
}

TEST(Digest, UpperCaseDiffersOnlyInLetterCase)
{
    EXPECT_EQ(platform::Md5Hex("abc", HexCase::Upper), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(platform::Sha1Hex("abc", HexCase::Upper), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST(Digest, NamedHelpersPickTheirAlgorithm)
{
    // The length alone tells these two apart: MD5 gives 16 bytes, hence 32 digits, and SHA-1 gives
    // 20 bytes, hence 40.
    EXPECT_EQ(platform::Md5Hex("abc").size(), 32u);
    EXPECT_EQ(platform::Sha1Hex("abc").size(), 40u);
    EXPECT_EQ(platform::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Digest, HashesBytesThatAreNotText)
{
    // Embedded NUL and high bytes must reach the hash unchanged.
    const std::string bytes { '\0', '\xff', 'a', '\0' };
    const std::vector<std::uint8_t> same { 0x00, 0xff, 0x61, 0x00 };
    EXPECT_EQ(platform::ComputeDigest(DigestAlgorithm::Sha1, bytes),
        platform::ComputeDigest(DigestAlgorithm::Sha1, same));
    // Without its NULs, bytes would be exactly ff 61, so equal digests would mean the NULs were
    // dropped. The literal is split because the letter a is a hex digit and would otherwise be
    // read as part of the escape.
    EXPECT_NE(platform::Sha1Hex(bytes),
        platform::Sha1Hex(std::string("\xff"
                                      "a")));
}

TEST(Digest, HexWritesTwoDigitsPerByteInOrder)
{
    // 0x0a and 0x00 need a leading zero; without padding the result would be aff07c.
    const std::vector<std::uint8_t> bytes { 0x0a, 0xff, 0x00, 0x7c };
    EXPECT_EQ(platform::ToHex(bytes), "0aff007c");
    EXPECT_EQ(platform::ToHex(bytes, HexCase::Upper), "0AFF007C");
    EXPECT_EQ(platform::ToHex(std::vector<std::uint8_t> {}), "");
}

} // namespace
