/*
 * Lists the episodes SeasonItem left with the host, making one entry from the template for each.
 * The heading is set even when there is no list node or template.
 */
#include "app/browse/SelectEpisodeAccess.h"

#include "app/browse/BrowseHost.h"
#include "app/browse/EpisodeItem.h"

#include <string>

namespace quorin {

void SelectEpisodeAccess::Start()
{
    Fill();
}

void SelectEpisodeAccess::Fill()
{
    BrowseHost& host = BrowseHost::Current();
    if (engine::Text* label = serieNameObject.getIfAlive())
        label->text = host.SelectEpisodeTitle();
    engine::Node* list = content.getIfAlive();
    if (!list || !episodeItemTemplate)
        return;
    int number = 0;
    for (const DataSchemes::MediaData& chapter : host.SelectEpisodeChapters()) {
        engine::Node& entry = engine::Instantiate(episodeItemTemplate, *list);
        // Counted up before use, so the first entry is episode_1.
        entry.SetName("episode_" + std::to_string(++number));
        // The template must carry an EpisodeItem; the pointer is not checked.
        entry.GetComponent<EpisodeItem>()->Fill(chapter);
    }
}

} // namespace quorin
