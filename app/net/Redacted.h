#pragma once

#include <string>
#include <string_view>

namespace quorin {

// How the developer log names a credential (a user key, a session
// identifier): enough to tell two apart, not enough to use one.
inline std::string Redacted(std::string_view secret)
{
    constexpr std::size_t shownCharacters = 4;
    if (secret.empty())
        return "(none)";
    if (secret.size() <= shownCharacters * 2)
        return "*** (" + std::to_string(secret.size()) + " chars)";
    return std::string(secret.substr(0, shownCharacters)) + "... (" + std::to_string(secret.size())
        + " chars)";
}

} // namespace quorin
