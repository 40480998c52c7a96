#pragma once

#include "service/api/HttpTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace service {

inline constexpr std::size_t maxResetPasswordBytes = 256;

enum class PageKind { Form, Mismatch, Done, Invalid };

struct ResetFormFields {
    std::optional<std::string> password;
    std::optional<std::string> confirmation;
};

// Reset tokens are 64 lower-case hex characters; nothing else is echoed into a page.
bool IsResetToken(std::string_view token);
ResetFormFields ParseResetForm(std::string_view urlEncodedBody);
// The small HTML page of the forgotten-password link.
Response ResetPage(int status, PageKind kind, const std::string& token);

} // namespace service
