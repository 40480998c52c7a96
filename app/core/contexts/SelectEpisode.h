#pragma once

#include "app/base/Context.h"
#include "app/records/MediaData.h"

#include <string>
#include <vector>

namespace quorin {

class SelectEpisode final : public Context {
public:
    SelectEpisode()
        : Context("UI/SelectEpisode")
    {
    }

    // The episodes of the season picked, written by the season item.
    std::vector<DataSchemes::MediaData> chaptersList;
    std::string title;
};

} // namespace quorin
