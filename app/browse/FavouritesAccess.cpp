/*
 * Keeps a paged list of favourite products in step with the service and with hearts tapped
 * elsewhere. OnEnable restarts the list, Update asks for more pages as the user scrolls, and
 * FetchPage appends what arrives. _shown holds the guids of the listed cards in order and decides
 * the next page number, what counts as a duplicate and which state object is visible. _generation
 * ties a request to the restart it was made under, so a late answer cannot reach a newer list.
 */
#include "app/browse/FavouritesAccess.h"

#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/browse/BrowseHost.h"
#include "app/browse/FavouriteChanges.h"

#include "engine/Log.h"
#include "engine/Spawn.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <exception>
#include <variant>

namespace quorin {

void FavouritesAccess::Awake()
{
    const engine::Handle<FavouritesAccess> self(*this);
    _changes = FavouriteChanges::onChanged().Add([self](const std::string& guid, bool favourite) {
        if (FavouritesAccess* screen = self.getIfAlive())
            screen->OnFavouriteChanged(guid, favourite);
    });
}

void FavouritesAccess::OnDestroy()
{
    FavouriteChanges::onChanged().Remove(_changes);
}

void FavouritesAccess::OnEnable()
{
    Restart();
}

void FavouritesAccess::Restart()
{
    // Raised before the flags are cleared: a request still under way then finds another generation
    // and leaves the new list and its _Fetching alone.
    ++_generation;
    _Fetching = false;
    _LoadedAll = false;
    _failed = false;
    _reloadWanted = false;
    _shown.clear();
    if (ProductCardList* list = favouriteProductList.getIfAlive())
        list->Clear();
    if (engine::ScrollView* view = scroll.getIfAlive())
        view->SetVerticalNormalizedPosition(1);
    // Favourites belong to a login: without one nothing is asked.
    if (!EnvironmentDataManager::isUserLoggedIn())
        _LoadedAll = true;
    else
        fetchFavourites();
    // Comes after fetchFavourites, since the loading object depends on _Fetching.
    ShowState();
}

void FavouritesAccess::Update()
{
    // Waits for a running request to finish; several favourites turned on meanwhile end in a
    // single restart.
    if (_reloadWanted && !_Fetching) {
        Restart();
        return;
    }
    if (WantsNextPage())
        fetchFavourites();
}

bool FavouritesAccess::WantsNextPage() const
{
    if (_Fetching || _LoadedAll || _failed)
        return false;
    const engine::ScrollView* view = scroll.getIfAlive();
    const engine::Node* content = view ? view->content.getIfAlive() : nullptr;
    if (!content)
        return false;
    // The height the content takes once laid out, which a page appended
    // this frame already counts in.
    const float contentHeight = engine::LayoutRebuilder::LayoutSize(*content).y;
    const float viewportHeight = view->viewportNode().rect().size.y;
    const float scrolled = content->rect().position.y;
    // With 2000 of content, a viewport of 800 and 500 scrolled, 700 is left below, less than a
    // viewport, so the next page is due; at 300 scrolled 900 is left and it can wait.
    return contentHeight - viewportHeight - scrolled < viewportHeight;
}

void FavouritesAccess::fetchFavourites()
{
    if (_Fetching || _LoadedAll)
        return;
    _Fetching = true;
    engine::Spawn(FetchPage(engine::Handle<FavouritesAccess>(*this), _generation));
}

engine::Task<void> FavouritesAccess::FetchPage(engine::Handle<FavouritesAccess> self, int generation)
{
    // Read before the wait, as cards may be removed while the request runs. With one of 64 cards
    // removed, 63 / 32 gives page 1 again, and Append drops the repeats.
    const int page = self->page();
    std::optional<std::vector<DataSchemes::ProductData>> products;
    try {
        auto request = BrowseHost::Current().network().GetFavourites(page, pageSize);
        products = co_await std::move(request);
    } catch (const engine::DestroyedObject&) {
        throw;
    } catch (const std::exception& failure) {
        // The request's own error reached the pop-up hub; the cards stay and
        // nothing more is asked while the screen is open.
        engine::LogWarning(
            std::string("favourites: page ") + std::to_string(page) + " failed: " + failure.what());
        FavouritesAccess* screen = self.getIfAlive();
        if (!screen || screen->_generation != generation)
            co_return;
        screen->_Fetching = false;
        // Stops further paging until Restart clears it, on the next enable or when a favourite
        // turned on elsewhere asks for a reload.
        screen->_failed = true;
        screen->ShowState();
        co_return;
    }
    FavouritesAccess* screen = self.getIfAlive();
    if (!screen || screen->_generation != generation)
        co_return;
    std::vector<DataSchemes::ProductData> received
        = products ? std::move(*products) : std::vector<DataSchemes::ProductData> {};
    // A page that is not full is the last one: 31 of 32 products end the paging, and so does an
    // answer without a list. The count is taken before Append drops repeats, which would make a
    // full page look short.
    if (static_cast<int>(received.size()) < pageSize)
        screen->_LoadedAll = true;
    screen->Append(std::move(received));
    screen->_Fetching = false;
    screen->ShowState();
}

void FavouritesAccess::Append(std::vector<DataSchemes::ProductData> products)
{
    std::erase_if(products, [this](const DataSchemes::ProductData& product) {
        return std::find(_shown.begin(), _shown.end(), product.guid.value_or("")) != _shown.end();
    });
    if (products.empty())
        return;
    for (const DataSchemes::ProductData& product : products)
        _shown.push_back(product.guid.value_or(""));
    if (ProductCardList* list = favouriteProductList.getIfAlive())
        list->Fill(std::move(products), std::monostate {}, {});
}

void FavouritesAccess::OnFavouriteChanged(const std::string& productGuid, bool favourite)
{
    const auto shown = std::find(_shown.begin(), _shown.end(), productGuid);
    if (favourite) {
        // A product already listed needs no reload, which also covers a confirmation for a card on
        // this screen.
        if (shown == _shown.end())
            _reloadWanted = true;
        return;
    }
    if (shown == _shown.end())
        return;
    // The guid goes together with the card, so that page() and the duplicate check match what is
    // on screen.
    _shown.erase(shown);
    if (ProductCardList* list = favouriteProductList.getIfAlive())
        list->Remove(productGuid);
    ShowState();
}

void FavouritesAccess::ShowState()
{
    const bool loggedIn = EnvironmentDataManager::isUserLoggedIn();
    const bool waiting = loggedIn && _shown.empty() && _Fetching;
    // After a failed first page neither the loading nor the empty object shows, because an error
    // does not prove that there are no favourites.
    const bool none = loggedIn && _shown.empty() && !_Fetching;
    if (engine::Node* node = loadingObject.getIfAlive())
        node->SetActive(waiting);
    if (engine::Node* node = emptyObject.getIfAlive())
        node->SetActive(none && !_failed);
    if (engine::Node* node = guestObject.getIfAlive())
        node->SetActive(!loggedIn);
    if (ProductCardList* list = favouriteProductList.getIfAlive())
        list->node().SetActive(!_shown.empty());
}

} // namespace quorin
