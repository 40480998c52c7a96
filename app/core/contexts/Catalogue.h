#pragma once

#include "app/base/Context.h"
#include "app/records/BaseMediaData.h"
#include "app/records/MediaData.h"

#include "engine/Task.h"

namespace quorin {

// The product catalogue of one film or series.
class Catalogue final : public Context {
public:
    Catalogue()
        : Context("UI/Catalogue")
    {
    }

    // Shows `media` in the catalogue and in the media info page; an episode
    // is replaced by its series first. A failed lookup ends the operation
    // and both contexts keep what they had. When two overlap, the last to
    // finish wins.
    engine::Task<void> SetMediaData(DataSchemes::BaseMediaData media);
    // The same with the full record of a list entry, fetched first.
    engine::Task<void> SetMediaData(DataSchemes::MediaData mediaData);

    DataSchemes::BaseMediaData genericMediaData {};
    // Saved when the catalogue list goes and restored when it is rebuilt; 1
    // is the start of the list.
    double currentNormalizedScrollValue { 1.0 };
};

} // namespace quorin
