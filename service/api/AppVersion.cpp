/*
 * Decides whether one dotted version is older than another. Each string is cut into a list of
 * numbers, and the two lists are compared from the left until a pair differs.
 */
#include "service/api/AppVersion.h"

#include <cstdint>
#include <vector>

namespace service {

namespace {

std::vector<std::uint64_t> Parts(std::string_view version)
{
    constexpr std::uint64_t partCap = 1'000'000'000; // absurd part values saturate instead of overflowing
    std::vector<std::uint64_t> parts;
    std::size_t start = 0;
    // With <= a trailing dot still yields a last part: "6." gives {6, 0}, and an empty string
    // gives {0}.
    while (start <= version.size()) {
        const auto dot = version.find('.', start);
        const auto part
            = version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        std::uint64_t value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9')
                break;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            if (value > partCap)
                value = partCap;
        }
        parts.push_back(value);
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return parts;
}

} // namespace

bool VersionIsBelow(std::string_view version, std::string_view minimum)
{
    const auto have = Parts(version);
    const auto need = Parts(minimum);
    // Runs to the end of the longer list: "6.9" is below "6.9.1" because 0 < 1 at the third part,
    // while "6.9" and "6.9.0" tie and give false.
    for (std::size_t i = 0; i < std::max(have.size(), need.size()); ++i) {
        const std::uint64_t a = i < have.size() ? have[i] : 0;
        const std::uint64_t b = i < need.size() ? need[i] : 0;
        if (a != b)
            return a < b;
    }
    return false;
}

} // namespace service
