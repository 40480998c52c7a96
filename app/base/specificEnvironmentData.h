#pragma once

#include <cstdint>
#include <string>

namespace quorin {

// Who the app is to one service environment, and who is logged in there.
struct specificEnvironmentData {
    // "" when there is no session.
    std::string recognition_session_id;
    // Seconds since 1970-01-01 00:00:00 UTC; 0 when there is no session.
    std::int64_t recognition_session_creation_time { 0 };
    // "" when the service has not issued a key yet.
    std::string user_key_id;
    // "" when logged out.
    std::string user_profile_id;
    bool is_authenticated { false };

    bool operator==(const specificEnvironmentData&) const = default;
};

} // namespace quorin
