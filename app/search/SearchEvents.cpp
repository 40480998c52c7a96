/*
 * Turns a search's two timing sets into log text and drops the run-time listeners of its five
 * events in one call.
 */
#include "app/search/SearchEvents.h"

#include <charconv>

namespace quorin {
namespace {

// The shortest text that reads back as the same value: "3", "0.5", "12.25".
std::string FloatText(float value)
{
    // The shortest form of a float fits well within 32 characters, so the error code is not
    // needed. No terminator is written, hence the end taken from result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Values of 3, 0.5 and 12 begin the line as firstTime:3, sending0.5 and maxTime 12, parted by
// tabs.
std::string TimingLine(float first, float sending, float max, float ask, float extra)
{
    return "firstTime:" + FloatText(first) + "\tsending" + FloatText(sending) + "\tmaxTime " + FloatText(max)
        + "\taskIterval" + FloatText(ask) + "\textraTime" + FloatText(extra);
}

} // namespace

void SearchEvents::RemoveAllListeners()
{
    OnStart.RemoveAllListeners();
    OnUpdate.RemoveAllListeners();
    OnStop.RemoveAllListeners();
    OnCompleted.RemoveAllListeners();
    OnError.RemoveAllListeners();
}

std::string SearchEvents::ToString() const
{
    return TimingLine(firstTime, sendingInterval, maxSearchingInterval, askResultsInterval, extraAskingTime)
        + "\nRESYNC: "
        + TimingLine(resync_firstTime, resync_sendingInterval, resync_maxSearchingInterval,
            resync_askResultsInterval, resync_extraAskingTime);
}

} // namespace quorin
