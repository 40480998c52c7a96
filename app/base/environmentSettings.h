#pragma once

#include "app/base/specificEnvironmentData.h"

#include <array>
#include <string>
#include <string_view>

namespace quorin {

// One slot per service environment: 0 production, 1 pre-production, 2 kept
// but used by none.
struct environmentSettings {
    static constexpr std::size_t slotCount = 3;

    std::array<specificEnvironmentData, slotCount> environmentData {};

    bool operator==(const environmentSettings&) const = default;

    // {"environmentData":[{"recognition_session_id":"",...},...]}, the fields
    // in their declared order.
    std::string ToJsonText() const;
    // Reads that text back. Missing slots are fresh and a field that is
    // missing or of another type keeps its initial value, so an older or
    // damaged record never leaves the app without a slot to use. Throws
    // std::invalid_argument when the text is not a JSON object.
    static environmentSettings FromJsonText(std::string_view text);
};

} // namespace quorin
