/*
 * Turns a list of media into a row of cards. Fill stores the whole list, sets the title and
 * creates the cards, each of which then loads its own record.
 */
#include "app/search/MediaCardList.h"

#include "app/search/MediaCard.h"

#include "engine/Template.h"

#include <algorithm>
#include <stdexcept>

namespace quorin {

void MediaCardList::Fill(std::vector<DataSchemes::MediaData> mediaDataList, std::optional<std::string> title)
{
    _mediaDataList = std::move(mediaDataList);
    SetTitle(std::move(title));
    // List and title are already updated here, so they hold even when there is no container for
    // cards.
    engine::Node* container = content.getIfAlive();
    if (!container)
        return;
    // A row without its card is a design that forgot to set it.
    if (!cardTemplate)
        throw std::logic_error("MediaCardList: the row's design set no card template");
    // Twelve entries give 8 cards, three give 3, and an empty list gives none.
    const std::size_t shown = std::min(_mediaDataList.size(), maxCards);
    for (std::size_t i = 0; i < shown; ++i)
        engine::Instantiate(cardTemplate, *container).GetComponent<MediaCard>()->Fill(_mediaDataList[i]);
}

void MediaCardList::SetTitle(std::optional<std::string> title)
{
    if (!title)
        return;
    if (engine::Text* label = listTitle.getIfAlive())
        label->text = std::move(*title);
}

} // namespace quorin
