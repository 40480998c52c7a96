#pragma once

#include "app/records/MediaData.h"
#include "app/records/TVSeriesChapterData.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace quorin {

// One episode of a season: its picture, "number · title" and its
// description; a tap opens its timeline at the start.
class EpisodeItem final : public engine::Component {
public:
    // Started, not awaited; a failed record leaves the entry blank.
    void Fill(DataSchemes::MediaData data);
    void LoadImage();
    void Open();

    const DataSchemes::TVSeriesChapterData& chapterData() const { return _chapterData; }
    bool loaded() const { return _loaded; }

    // Set by the template.
    std::function<void(std::string url)> image;
    engine::Handle<engine::Text> title;
    engine::Handle<engine::Text> description;
    std::string img_url;

private:
    static engine::Task<void> AskEpisode(engine::Handle<EpisodeItem> item, DataSchemes::MediaData data);

    DataSchemes::MediaData _data {};
    DataSchemes::TVSeriesChapterData _chapterData {};
    bool _loaded { false };
};

} // namespace quorin
