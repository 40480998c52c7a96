#include "app/ui/widgets/LoadingCircle.h"

#include "engine/Time.h"

#include <cmath>

namespace quorin {

void LoadingCircle::Update()
{
    engine::Node* turning = rectComponent.getIfAlive();
    if (!turning)
        return;
    const auto frame = static_cast<float>(engine::Time::Current().deltaTime());
    // Negative: clockwise, as angles count counter-clockwise. Kept within
    // one turn so the angle never loses precision.
    turning->rect().rotation = std::fmod(turning->rect().rotation + frame * (rpm * -360.0f / 60.0f), 360.0f);
}

} // namespace quorin
