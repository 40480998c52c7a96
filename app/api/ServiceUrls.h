#pragma once

#include "quorin/BuildSettings.h"

#include <string_view>

namespace quorin {

// The service's base URLs, without a trailing slash, as the build was
// configured. The program points the app elsewhere (its embedded service,
// or --service; --pre-service for the developer screen's second slot).
struct ServiceUrls {
    static constexpr std::string_view production { build::productionUrl };
    static constexpr std::string_view preProduction { build::preProductionUrl };
};

} // namespace quorin
