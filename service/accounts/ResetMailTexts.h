#pragma once

#include <string>
#include <string_view>

namespace service {

struct ResetMailText {
    std::string subject;
    std::string body; // "{link}" stands for the reset link, "{minutes}" for its validity
};

// The forgotten-password mail in the session's language.
ResetMailText ResetMailTextFor(std::string_view locale);

} // namespace service
