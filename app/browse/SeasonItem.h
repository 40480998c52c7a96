#pragma once

#include "app/records/MediaData.h"
#include "app/records/TVSeriesData.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/ui/Text.h"

#include <vector>

namespace quorin {

// One season's button. It learns its episodes first: a season without any
// is marked not available and ignores taps; one whose request failed
// offers a retry instead of waiting for ever.
class SeasonItem final : public engine::Component {
public:
    static constexpr int seasonText = 143;

    // Started, not awaited.
    void Fill(DataSchemes::TVSeriesData data, int seasonNumber);
    void OpenSelectEpisodePage();
    void Retry();

    bool isReady() const { return _isReady; }
    bool clickable() const { return _clickable; }
    bool failed() const { return _failed; }

    // Set by the template.
    engine::Handle<engine::Text> seasonName;
    engine::Handle<engine::Node> notAvailableObject;
    engine::Handle<engine::Node> retryObject;

private:
    static engine::Task<void> AskEpisodes(engine::Handle<SeasonItem> item);

    DataSchemes::TVSeriesData _data {};
    int _seasonNumber { 0 };
    std::vector<DataSchemes::MediaData> _chaptersList;
    bool _clickable { true };
    bool _isReady { false };
    bool _failed { false };
};

} // namespace quorin
