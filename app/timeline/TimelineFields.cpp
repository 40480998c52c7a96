/*
 * Keeps the playback time to open at and passes new times to the open screen's clock: SetTime
 * reaches it only during a resync, SetTimeInmediatly only outside one.
 */
#include "app/timeline/TimelineFields.h"

#include "app/timeline/TimelineTime.h"

#include "engine/Time.h"

namespace quorin {

void TimelineFields::SetTime(float time)
{
    timelineTime = time;
    timelineByTime = true;
    m_setAt = engine::Time::Current().realtimeSinceStartup();
    m_setTime = time;
    if (TimelineTime* clock = timelineTimeScript.getIfAlive(); clock && clock->resyncRunning())
        clock->ApplyResyncTime(time);
}

double TimelineFields::SecondsSinceTimeWasSet() const
{
    // Once the flag is cleared or timelineTime changed directly, the stored moment no longer
    // belongs to it.
    if (!timelineByTime || timelineTime != m_setTime)
        return 0;
    return engine::Time::Current().realtimeSinceStartup() - m_setAt;
}

void TimelineFields::SetTimeInmediatly(float time)
{
    if (TimelineTime* clock = timelineTimeScript.getIfAlive(); clock && !clock->resyncRunning())
        clock->SetTimeInmediatly(time, true);
}

} // namespace quorin
