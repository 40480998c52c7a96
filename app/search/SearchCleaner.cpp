/*
 * Empties the search field and destroys the whole node of each media card under the results
 * parent, skipping whichever target is gone.
 */
#include "app/search/SearchCleaner.h"

#include "app/search/MediaCard.h"

namespace quorin {

void SearchCleaner::Clean()
{
    if (engine::InputField* field = inputField.getIfAlive())
        field->SetText("");
    if (engine::Node* parent = textResultsParent.getIfAlive())
        for (MediaCard* card : parent->GetComponentsInChildren<MediaCard>())
            card->node().Destroy();
}

} // namespace quorin
