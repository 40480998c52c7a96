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

    // True while a SetMediaData has not finished: an episode's series is
    // still being looked up, and the list waits rather than read the media
    // it is about to replace.
    bool mediaPending() const { return _pendingMedia > 0; }

    DataSchemes::BaseMediaData genericMediaData {};
    // Saved when the catalogue list goes and restored when it is rebuilt; 1
    // is the start of the list. Another media starts at the top again.
    double currentNormalizedScrollValue { 1.0 };
    // The rows the list held when the position was saved: the position
    // means the same once as many are back.
    int currentRowsCount { 0 };

private:
    int _pendingMedia { 0 };
};

} // namespace quorin
