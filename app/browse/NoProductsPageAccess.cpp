/*
 * Builds the no-products message from the host's title and a translated text, and leads back to
 * the search.
 */
#include "app/browse/NoProductsPageAccess.h"

#include "app/browse/BrowseHost.h"
#include "app/l10n/TranslationManager.h"

namespace quorin {

void NoProductsPageAccess::Start()
{
    BrowseHost& host = BrowseHost::Current();
    // Kept before the text is asked for, as setNoProductsText puts it in front.
    _title = host.NoProductsPageTitle();
    if (backgroundImage)
        backgroundImage(host.NoProductsPageImageUrl());
    // The text may arrive after the page is gone, so the callback checks a handle.
    const engine::Handle<NoProductsPageAccess> self(*this);
    TranslationManager::GetText(noProductsText, [self](std::string text) {
        if (NoProductsPageAccess* page = self.getIfAlive())
            page->setNoProductsText(std::move(text));
    });
}

void NoProductsPageAccess::setNoProductsText(std::string text)
{
    if (engine::Text* label = message.getIfAlive())
        label->text = _title + " " + text;
}

void NoProductsPageAccess::Continue()
{
    BrowseHost::Current().ChangeContext("Search");
}

} // namespace quorin
