#pragma once

#include "service/store/Records.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace service {

// Device user keys and recognition sessions: small rows, read on every request
// that carries a session, so the first to move to a shared engine.
class SessionStore {
public:
    virtual ~SessionStore() = default;

    // The key already issued for the device, or `newKey` recorded for it.
    virtual std::string UserKeyForDevice(
        const std::string& deviceId, const std::string& newKey, std::int64_t now)
        = 0;
    virtual bool UserKeyExists(const std::string& userKey) = 0;

    virtual void InsertSession(const SessionRecord& session) = 0;
    virtual std::optional<SessionRecord> FindSession(const std::string& guid) = 0;
    virtual void TouchSession(const std::string& guid, std::int64_t now) = 0;
    virtual void SetSessionProfile(const std::string& guid, const std::optional<std::string>& profileGuid)
        = 0;
    // The session created last for `userKey`; of two created in the same second, either.
    virtual std::optional<SessionRecord> NewestSessionOfUserKey(const std::string& userKey) = 0;
    // Sessions created at `createdSince` or later and last used at `usedSince` or later.
    virtual std::size_t CountSessions(std::int64_t createdSince, std::int64_t usedSince) = 0;
    // Forgets the sessions created before `createdBefore` (expired ones); returns how many.
    virtual std::size_t DeleteSessionsCreatedBefore(std::int64_t createdBefore) = 0;
};

} // namespace service
