/*
 * Declares the account store that keeps profiles, password hashes and hashed password-reset tokens
 * in SQLite, borrowing its connections from a shared pool.
 */
#pragma once

#include "service/store/AccountStore.h"
#include "service/store/ConnectionPool.h"

namespace service {

// Profiles and reset tokens on the service's SQLite file.
class SqliteAccountStore final : public AccountStore {
public:
    explicit SqliteAccountStore(ConnectionPool& pool)
        : _pool(pool)
    {
    }

    bool InsertProfile(const ProfileRecord& profile) override;
    // An empty optional is the way to say that no profile was found, so callers must test it
    // before use.
    std::optional<ProfileRecord> FindProfile(const std::string& guid) override;
    std::optional<ProfileRecord> FindProfileByEmail(const std::string& email) override;
    void UpdateProfile(const ProfileRecord& profile) override;
    void SetPasswordHash(const std::string& profileGuid, const std::string& passwordHash) override;
    void DeleteProfile(const std::string& profileGuid) override;
    void InsertPasswordReset(
        const std::string& tokenHash, const std::string& profileGuid, std::int64_t expiresAt) override;
    std::optional<std::string> ConsumePasswordReset(const std::string& tokenHash, std::int64_t now) override;

private:
    // Held by reference and not owned: the pool has to outlive this store.
    ConnectionPool& _pool;
};

} // namespace service
