#pragma once

#include <string_view>

namespace quorin {

// The service's base URLs, without a trailing slash. The program points the
// app elsewhere (its embedded service, or --service).
struct ServiceUrls {
    static constexpr std::string_view production { "https://service.quorin.example:8766/wapi" };
    static constexpr std::string_view preProduction { "https://pre.service.quorin.example:8766/wapi" };
};

} // namespace quorin
