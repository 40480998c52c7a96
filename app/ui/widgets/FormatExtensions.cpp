/*
 * Builds display strings for durations and euro prices. The float and integer time overloads
 * convert to milliseconds and end in the TimeSpan one, so the clock layout lives in one place.
 * Prices are rounded to whole cents first, then split with integer arithmetic.
 */
#include "app/ui/widgets/FormatExtensions.h"

#include "app/base/Services.h"

#include "platform/DeviceInfo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorin {
namespace {

constexpr long long secondsPerDay = 24 * 60 * 60;

} // namespace

std::string FormatExtensions::ToHours(TimeSpan time)
{
    const long long milliseconds = time.count();
    // Dropping the milliseconds rounds towards zero: 1999 ms counts as 1 second.
    const long long wholeSeconds = std::llabs(milliseconds) / 1000;
    const long long ofDay = wholeSeconds % secondsPerDay;
    char text[32];
    // The sign needs at least one whole second, so -500 ms reads 0:00:00. As an example, 90061
    // seconds leave 3661 after the whole day and read 1:01:01.
    std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld", milliseconds < 0 && wholeSeconds > 0 ? "-" : "",
        ofDay / 3600, ofDay / 60 % 60, ofDay % 60);
    return text;
}

std::string FormatExtensions::ToHours(float time)
{
    // Infinities and NaN are caught here because llround has no defined result for them.
    if (!std::isfinite(time))
        return ToHours(TimeSpan { 0 });
    return ToHours(TimeSpan { std::llround(static_cast<double>(time) * 1000.0) });
}

std::string FormatExtensions::SecondsToHoursFormat(int time)
{
    return ToHours(std::chrono::duration_cast<TimeSpan>(std::chrono::seconds { time }));
}

std::string FormatExtensions::ToEuros(float price, const engine::Text& targetText)
{
    const PlatformServices* services = Services::TryCurrent();
    const std::string separator
        = services ? services->deviceInfo.decimalSeparator : platform::DeviceInfo {}.decimalSeparator;
    return ToEuros(price, targetText, separator);
}

std::string FormatExtensions::ToEuros(
    float price, const engine::Text& targetText, std::string_view decimalSeparator)
{
    if (!std::isfinite(price) || price <= 0)
        return "";
    // A float times 100 is exact in a double, so this rounds the price itself.
    const long long cents = std::llround(static_cast<double>(price) * 100.0);
    const long long hundredths = cents % 100;
    // The zero is padded by hand: 3.05 gives 305 cents, hundredths 5, and so "05".
    const std::string decimals = std::string(hundredths < 10 ? "0" : "") + std::to_string(hundredths);
    return std::to_string(cents / 100) + std::string(decimalSeparator)
        + "<size=" + std::to_string(targetText.fontSize - 1) + ">" + decimals + "</size> €";
}

} // namespace quorin
