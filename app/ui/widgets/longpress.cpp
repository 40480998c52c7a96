/*
 * Runs one timed routine per press or release. Both handlers stop the earlier routine first, so a
 * release before holdSeconds cancels the long press.
 */
#include "app/ui/widgets/longpress.h"

#include "engine/Node.h"
#include "engine/WaitSeconds.h"

namespace quorin {

void longpress::Awake()
{
    helper = node().GetComponent<OpenContextHelper>();
}

void longpress::OnPointerDown(const engine::PointerEvent&)
{
    StopAllRoutines();
    StartRoutine(HoldRoutine());
}

void longpress::OnPointerUp(const engine::PointerEvent&)
{
    StopAllRoutines();
    StartRoutine(ReleaseRoutine());
}

engine::Routine longpress::HoldRoutine()
{
    co_await engine::WaitSeconds { holdSeconds };
    // Switched off while the pointer is still down, so the button is already disabled when the
    // release brings its click.
    if (OpenContextHelper* button = helper.getIfAlive())
        button->SetEnabled(false);
    OnLongPress.Invoke();
}

engine::Routine longpress::ReleaseRoutine()
{
    co_await engine::WaitSeconds { releaseSeconds };
    if (OpenContextHelper* button = helper.getIfAlive())
        button->SetEnabled(true);
    StopAllRoutines();
}

} // namespace quorin
