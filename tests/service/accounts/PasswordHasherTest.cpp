/*
 * Checks that PasswordHasher turns a client's hex digest into a salted text and can verify that
 * digest against it later. The stored text carries its own algorithm name and iteration count, so
 * Verify relies on the text and not on how the hasher was configured.
 */
#include "service/accounts/PasswordHasher.h"

#include <gtest/gtest.h>

namespace service {
namespace {

constexpr const char* digest = "5b64926d0cba19798e5ebaae9673d1510bfd10d8";

TEST(PasswordHasher, SaltsEachHashAndVerifiesOnlyTheSameDigest)
{
    const PasswordHasher hasher(2000);
    const std::string first = hasher.Hash(digest);
    const std::string second = hasher.Hash(digest);
    // Equal input gives different texts because of the salt, yet both verify below.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind("pbkdf2_sha256$2000$", 0), 0u);
    EXPECT_EQ(first.find(digest), std::string::npos);
    EXPECT_TRUE(hasher.Verify(digest, first));
    EXPECT_TRUE(hasher.Verify(digest, second));
    // Differs from the digest in the last character alone.
    EXPECT_FALSE(hasher.Verify("5b64926d0cba19798e5ebaae9673d1510bfd10d9", first));
}

TEST(PasswordHasher, VerifiesWithTheIterationsTheHashWasMadeWith)
{
    const std::string stored = PasswordHasher(1500).Hash(digest);
    // Verification uses the stored 1500 rounds, not 3000, so raising the setting keeps existing
    // accounts working.
    EXPECT_TRUE(PasswordHasher(3000).Verify(digest, stored));
}

TEST(PasswordHasher, UnreadableStoredTextsNeverVerify)
{
    const PasswordHasher hasher(10);
    // Among these are a count that is not a number, a count of zero, another algorithm and a
    // missing last field. Each must give false.
    for (const char* stored : { "", digest, "pbkdf2_sha256$x$aa$bb", "pbkdf2_sha256$0$aa$bb", "md5$1$aa$bb",
             "pbkdf2_sha256$10$aa" })
        EXPECT_FALSE(hasher.Verify(digest, stored)) << stored;
}

TEST(PasswordHasher, ClientDigestsAreFortyHexCharacters)
{
    EXPECT_TRUE(PasswordHasher::IsClientDigest(digest));
    EXPECT_TRUE(PasswordHasher::IsClientDigest("5B471832015FA1C0345C6DCA049587F81D97175B"));
    EXPECT_FALSE(PasswordHasher::IsClientDigest("password"));
    // One character short at 39; the next has the right length but ends in g, which is not hex.
    EXPECT_FALSE(PasswordHasher::IsClientDigest("5b64926d0cba19798e5ebaae9673d1510bfd10d"));
    EXPECT_FALSE(PasswordHasher::IsClientDigest("5brn07o0s3t28m8d0327649v0vr5056v9ea39ozx"));
}

} // namespace
} // namespace service
