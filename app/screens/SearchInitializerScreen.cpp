/*
 * Builds a scene whose single child node carries the cleaner of leftover audio chunks.
 */
#include "app/screens/SearchInitializerScreen.h"

#include "app/search/LeftoverChunkCleaner.h"

namespace quorin {

void BuildSearchInitializerScreen(engine::Node& root)
{
    root.AddChild("leftoverChunks").AddComponent<LeftoverChunkCleaner>();
}

} // namespace quorin
