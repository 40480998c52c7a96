#pragma once

#include <string_view>

namespace quorin {

// The app's own page in the platform's app store, where a version the
// service no longer serves sends the user: a setting of the build.
struct StorePage {
    static constexpr std::string_view url { "https://apps.quorin.example/details?id=com.quorin.app" };
};

} // namespace quorin
