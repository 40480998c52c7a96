#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace service {

// A refusal the client should see: the status (400 or above) and a text that
// says what went wrong. The app reacts to some of these texts word for word.
class ApiError : public std::runtime_error {
public:
    ApiError(
        int status, const std::string& text, std::optional<std::int64_t> retryAfterSeconds = std::nullopt)
        : std::runtime_error(text)
        , _status(status)
        , _retryAfter(retryAfterSeconds)
    {
    }
    int Status() const { return _status; }
    // Sent as Retry-After with a 429 or 503.
    std::optional<std::int64_t> RetryAfter() const { return _retryAfter; }
    // A header field the refusal needs beside its text, as Allow does beside a 405.
    ApiError& WithHeader(std::string name, std::string value)
    {
        _headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    const std::vector<std::pair<std::string, std::string>>& Headers() const { return _headers; }

private:
    int _status;
    std::optional<std::int64_t> _retryAfter;
    std::vector<std::pair<std::string, std::string>> _headers;
};

// The texts the app's error handling looks for.
namespace ErrorText {
inline constexpr const char* sessionExpired = "Session expired";
inline constexpr const char* otherAddress = "Recognition session initiated from IP different than ";
inline constexpr const char* notTheSessionsProfile = "Can't return the authenticated UserProfile";
inline constexpr const char* noLogin = "No UserProfile authenticated on that RecognitionSession";
inline constexpr const char* wrongPassword = "Wrong password";
inline constexpr const char* unknownProfile = "Can't find the UserProfile";
} // namespace ErrorText

} // namespace service
