/*
 * Maps a dependency status to the name of its enumerator.
 */
#include "platform/AnalyticsBackend.h"

namespace platform {

std::string_view AnalyticsDependencyStatusName(AnalyticsDependencyStatus status)
{
    switch (status) {
    case AnalyticsDependencyStatus::Available:
        return "Available";
    case AnalyticsDependencyStatus::UnavailableOther:
        return "UnavailableOther";
    case AnalyticsDependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    }
    // Reached only by a value that is none of the enumerators.
    return "Unknown";
}

} // namespace platform
