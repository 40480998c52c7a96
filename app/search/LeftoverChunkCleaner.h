#pragma once

#include "engine/Component.h"

namespace quorin {

// Part of the scene the search engine loads once at start-up: clears the
// data directory of audio chunks that a run stopped mid-upload left there,
// before any search of this run writes its own.
class LeftoverChunkCleaner final : public engine::Component {
public:
    int removedCount() const { return _removed; }

protected:
    void Awake() override;

private:
    int _removed { 0 };
};

} // namespace quorin
