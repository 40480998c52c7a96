#include "app/core/contexts/Catalogue.h"

#include "app/api/NetworkController.h"
#include "app/core/ContextsController.h"
#include "app/core/QuorinManager.h"
#include "app/core/contexts/MediaInfo.h"

namespace quorin {
namespace {

// Counts a lookup as pending for as long as it runs, failed or not.
class PendingMedia {
public:
    explicit PendingMedia(int& count)
        : m_count(count)
    {
        ++m_count;
    }
    ~PendingMedia() { --m_count; }
    PendingMedia(const PendingMedia&) = delete;
    PendingMedia& operator=(const PendingMedia&) = delete;

private:
    int& m_count;
};

} // namespace

engine::Task<void> Catalogue::SetMediaData(DataSchemes::BaseMediaData media)
{
    const PendingMedia pending(_pendingMedia);
    QuorinManager& manager = QuorinManager::Instance();
    if (const auto* chapter = std::get_if<DataSchemes::TVSeriesChapterData>(&media)) {
        const DataSchemes::TVSeriesChapterData episode = *chapter;
        media = co_await manager.network_controller->GetTVSerieFromChapter(episode);
    }
    manager.contexts_controller->GetContext<MediaInfo>("MediaInfo").genericData = media;
    // Coming back to the same media keeps where the user was.
    if (DataSchemes::MediaGuid(media) != DataSchemes::MediaGuid(genericMediaData)) {
        currentNormalizedScrollValue = 1.0;
        currentRowsCount = 0;
    }
    genericMediaData = std::move(media);
}

engine::Task<void> Catalogue::SetMediaData(DataSchemes::MediaData mediaData)
{
    const PendingMedia pending(_pendingMedia);
    DataSchemes::BaseMediaData media
        = co_await QuorinManager::Instance().network_controller->GetMedia(mediaData);
    co_await SetMediaData(std::move(media));
}

} // namespace quorin
