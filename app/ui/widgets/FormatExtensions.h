#pragma once

#include "engine/ui/Text.h"

#include <chrono>
#include <string>
#include <string_view>

namespace quorin {

// Clock times and prices as the screens show them.
class FormatExtensions {
public:
    // A span of time, to the millisecond.
    using TimeSpan = std::chrono::milliseconds;

    // "H:MM:SS" of the span's time of day: whole days are left out, hours
    // have no leading zero. A negative span reads as its size after a "-".
    static std::string ToHours(TimeSpan time);
    // Seconds (fractions rounded to the millisecond) as ToHours shows them;
    // a time that is not a number reads as 0:00:00.
    static std::string ToHours(float time);
    static std::string SecondsToHoursFormat(int time);

    // The price in euros with exactly two decimals (rounded, halves away from
    // zero), the decimals one font size smaller than the label's:
    // 12.5 on a 36-point label gives "12.<size=35>50</size> €". Nothing for
    // prices of 0 or less (and for ones that are not a number). The decimal
    // separator is the device's.
    static std::string ToEuros(float price, const engine::Text& targetText);
    static std::string ToEuros(
        float price, const engine::Text& targetText, std::string_view decimalSeparator);
};

} // namespace quorin
