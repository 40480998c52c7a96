#pragma once

#include <array>
#include <string_view>

namespace service {

inline constexpr std::array<std::string_view, 3> supportedLocales { "es_ES", "ca_ES", "en_US" };
// Texts missing in a session's locale are answered in this one.
inline constexpr std::string_view fallbackLocale = "en_US";

inline bool IsSupportedLocale(std::string_view locale)
{
    for (const auto supported : supportedLocales) {
        if (supported == locale)
            return true;
    }
    return false;
}

} // namespace service
