/*
 * Polls a watched node from a routine started on enable, and destroys its own node once enough
 * children are there.
 */
#include "app/ui/widgets/BackgroundLoader.h"

#include "engine/WaitSeconds.h"

namespace quorin {

void BackgroundLoader::OnEnable()
{
    StartRoutine(WaitForContent());
}

engine::Routine BackgroundLoader::WaitForContent()
{
    while (true) {
        // Looked up afresh on each pass, because the watched node may die between checks.
        const engine::Node* watched = reference.getIfAlive();
        if (watched && watched->childCount() >= arrivedChildren) {
            node().Destroy();
            co_return;
        }
        co_await engine::WaitSeconds { checkSeconds };
    }
}

} // namespace quorin
