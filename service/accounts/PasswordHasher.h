#pragma once

#include "service/accounts/HashingGate.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace service {

// Passwords arrive as the client's SHA-1 hex digest. That digest is itself a
// password equivalent, so it is stored only as PBKDF2-HMAC-SHA256 of it with a
// per-account salt: "pbkdf2_sha256$<iterations>$<salt hex>$<key hex>".
class PasswordHasher {
public:
    // At most `running` hashes at once and `queued` waiting; beyond, Hash and
    // Verify throw HashingGate::Busy.
    explicit PasswordHasher(int iterations, std::size_t running = 2, std::size_t queued = 2);

    std::string Hash(std::string_view clientDigest) const;
    // Constant-time comparison; false for a stored text it cannot read.
    bool Verify(std::string_view clientDigest, std::string_view stored) const;

    // The client's digest: 40 hexadecimal characters; compared in lower case.
    static bool IsClientDigest(std::string_view text);

private:
    int _iterations;
    mutable HashingGate _gate;
};

} // namespace service
