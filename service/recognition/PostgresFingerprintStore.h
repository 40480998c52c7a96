#pragma once

#include "service/recognition/FingerprintStore.h"
#include "service/store/PostgresConnection.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace service::recognition {

// The fingerprints on a PostgreSQL server shared by several service processes. Every save
// takes the next number of a version sequence, under a lock so that saves commit in version
// order; a process that has loaded up to version V follows the others by asking for the rows
// above V (LoadNewer), and never misses one that commits late.
class PostgresFingerprintStore final : public FingerprintStore {
public:
    PostgresFingerprintStore(const std::string& url, std::int64_t settingsSignature);

    std::uint64_t Save(const std::string& mediaGuid, const Fingerprint& fingerprint) override;
    std::uint64_t Load(const Use& use) override;
    std::uint64_t LoadNewer(std::uint64_t version,
        const std::function<void(const std::string&, Fingerprint&&, std::uint64_t)>& use) override;
    std::size_t StaleCount() override;

private:
    std::mutex _mutex;
    std::int64_t _settingsSignature { 0 };
    PostgresConnection _connection;
};

} // namespace service::recognition
