/*
 * Turns a media entry into an episode on screen: Fill spawns the request for the full record,
 * AskEpisode fills the labels and the picture from it, and Open does nothing until a record has
 * set _loaded.
 */
#include "app/browse/EpisodeItem.h"

#include "app/api/NetworkController.h"
#include "app/browse/BrowseHost.h"

#include "engine/Log.h"
#include "engine/Spawn.h"

#include <variant>

namespace quorin {

void EpisodeItem::Fill(DataSchemes::MediaData data)
{
    _data = data;
    engine::Spawn(AskEpisode(this, std::move(data)));
}

engine::Task<void> EpisodeItem::AskEpisode(engine::Handle<EpisodeItem> item, DataSchemes::MediaData data)
{
    const DataSchemes::BaseMediaData media = co_await BrowseHost::Current().network().GetMedia(std::move(data));
    // A record of another kind ends the request without touching the entry.
    const auto* episode = std::get_if<DataSchemes::TVSeriesChapterData>(&media);
    if (!episode)
        co_return;
    EpisodeItem& self = *item;
    self._chapterData = *episode;
    // Number "3" and title "Pilot" give "3 · Pilot"; a missing part counts as empty text.
    if (engine::Text* label = self.title.getIfAlive())
        label->text = episode->chapter_number.value_or("") + " · " + episode->title.value_or("");
    if (engine::Text* label = self.description.getIfAlive())
        label->text = episode->description.value_or("");
    self.img_url = episode->icon_url.value_or("");
    self._loaded = true;
    self.LoadImage();
}

void EpisodeItem::LoadImage()
{
    if (image && !img_url.empty())
        image(img_url);
}

void EpisodeItem::Open()
{
    if (!_loaded)
        return;
    engine::LogInfo("time to open 0 >> 00:00:00");
    BrowseHost::Current().OpenEpisodeTimeline(_chapterData);
}

} // namespace quorin
