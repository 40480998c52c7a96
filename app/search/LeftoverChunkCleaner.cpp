/*
 * Has ChunkFiles delete leftover audio chunks from the data directory on Awake, and logs the count
 * if there were some.
 */
#include "app/search/LeftoverChunkCleaner.h"

#include "app/base/Services.h"
#include "app/search/ChunkFiles.h"

#include "engine/Log.h"

namespace quorin {

void LeftoverChunkCleaner::Awake()
{
    _removed = ChunkFiles::RemoveLeftovers(Services::Current().dataDirectory.root());
    if (_removed > 0)
        engine::LogInfo("removed " + std::to_string(_removed) + " audio chunks left by an earlier run");
}

} // namespace quorin
