/*
 * Each event is a function-local static, built on first use and shared by every caller.
 */
#include "app/timeline/TimelineProgress.h"

namespace quorin {

engine::Event<std::string, float>& TimelineProgress::onProduct()
{
    static engine::Event<std::string, float> event;
    return event;
}

engine::Event<float>& TimelineProgress::onTick()
{
    static engine::Event<float> event;
    return event;
}

} // namespace quorin
