#pragma once

#include "service/store/Records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace service {

// Profiles, their password hashes and the forgotten-password tokens.
class AccountStore {
public:
    virtual ~AccountStore() = default;

    // False when the address (compared without regard to case) is taken.
    virtual bool InsertProfile(const ProfileRecord& profile) = 0;
    virtual std::optional<ProfileRecord> FindProfile(const std::string& guid) = 0;
    virtual std::optional<ProfileRecord> FindProfileByEmail(const std::string& email) = 0;
    virtual void UpdateProfile(const ProfileRecord& profile) = 0;
    virtual void SetPasswordHash(const std::string& profileGuid, const std::string& passwordHash) = 0;
    // Also logs the profile out of every session, drops its favourites and
    // leaves its views anonymous, in one transaction.
    virtual void DeleteProfile(const std::string& profileGuid) = 0;

    virtual void InsertPasswordReset(
        const std::string& tokenHash, const std::string& profileGuid, std::int64_t expiresAt)
        = 0;
    // The profile of a valid, unused token; the token is spent.
    virtual std::optional<std::string> ConsumePasswordReset(const std::string& tokenHash, std::int64_t now)
        = 0;
};

} // namespace service
