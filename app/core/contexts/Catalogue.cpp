#include "app/core/contexts/Catalogue.h"

#include "app/api/NetworkController.h"
#include "app/core/ContextsController.h"
#include "app/core/QuorinManager.h"
#include "app/core/contexts/MediaInfo.h"

namespace quorin {

engine::Task<void> Catalogue::SetMediaData(DataSchemes::BaseMediaData media)
{
    QuorinManager& manager = QuorinManager::Instance();
    if (const auto* chapter = std::get_if<DataSchemes::TVSeriesChapterData>(&media)) {
        const DataSchemes::TVSeriesChapterData episode = *chapter;
        media = co_await manager.network_controller->GetTVSerieFromChapter(episode);
    }
    manager.contexts_controller->GetContext<MediaInfo>("MediaInfo").genericData = media;
    genericMediaData = std::move(media);
    currentNormalizedScrollValue = 1.0;
}

engine::Task<void> Catalogue::SetMediaData(DataSchemes::MediaData mediaData)
{
    DataSchemes::BaseMediaData media
        = co_await QuorinManager::Instance().network_controller->GetMedia(mediaData);
    co_await SetMediaData(std::move(media));
}

} // namespace quorin
