#pragma once

#include "app/base/Context.h"
#include "app/records/BaseMediaData.h"

namespace quorin {

// Opened as an overlay above the current screen, never made current; the
// context holds the media the overlay shows.
class MediaInfo final : public Context {
public:
    MediaInfo()
        : Context("UI/MediaInfo")
    {
    }

    // Written by the media cards and by the catalogue.
    DataSchemes::BaseMediaData genericData {};
};

} // namespace quorin
