/*
 * Picks out the recorded events with a given name and returns copies of their parameter values.
 */
#include "platform/AnalyticsRecorder.h"

namespace platform {

std::vector<std::string> AnalyticsRecorder::ValuesOf(std::string_view name) const
{
    std::vector<std::string> values;
    for (const AnalyticsRecord& event : m_events)
        if (event.name == name)
            values.push_back(event.parameterValue);
    return values;
}

} // namespace platform
