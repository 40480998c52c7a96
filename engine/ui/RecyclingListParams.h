#pragma once

#include "engine/Template.h"

namespace engine {

// What a recycling list is built from. Lists that need more derive from it.
struct RecyclingListParams {
    // Builds one item view.
    Template itemTemplate;
    // Every item's length along the scroll axis, in canvas units.
    float defaultItemSize { 100 };
    float spacing { 0 };
    float paddingStart { 0 };
    float paddingEnd { 0 };
    // Item views kept hidden for reuse beyond those on screen; a few make a
    // fast fling cheap, more only hold memory.
    int recycleBinCapacity { 2 };
};

} // namespace engine
