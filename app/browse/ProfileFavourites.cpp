/*
 * Keeps the profile's short list of favourites in step with changes made elsewhere. A change only
 * raises _reloadWanted; Update turns that into a request once none is under way, and Load hands
 * the answer to Show. _generation numbers the requests so that only the newest one may touch the
 * section.
 */
#include "app/browse/ProfileFavourites.h"

#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/browse/BrowseHost.h"
#include "app/browse/FavouriteChanges.h"

#include "engine/Log.h"
#include "engine/Spawn.h"

#include <exception>
#include <variant>

namespace quorin {

void ProfileFavourites::Awake()
{
    const engine::Handle<ProfileFavourites> self(*this);
    // The callback holds a handle, not the section itself. As it only raises a flag, several
    // changes between two updates cost one request.
    _changes = FavouriteChanges::onChanged().Add([self](const std::string&, bool) {
        if (ProfileFavourites* section = self.getIfAlive())
            section->_reloadWanted = true;
    });
}

void ProfileFavourites::OnDestroy()
{
    FavouriteChanges::onChanged().Remove(_changes);
}

void ProfileFavourites::OnEnable()
{
    LoadFavouriteList();
}

// One request at a time: a change while one is on its way loads again
// once it is back.
void ProfileFavourites::Update()
{
    if (_reloadWanted && !_loading)
        LoadFavouriteList();
}

void ProfileFavourites::LoadFavouriteList()
{
    // Lowered before the request starts, so a change that arrives during it raises the flag again
    // and is not lost.
    _reloadWanted = false;
    if (!EnvironmentDataManager::isUserLoggedIn()) {
        Show({});
        return;
    }
    _loading = true;
    // OnEnable can start a request while another is out. If they carry 1 and 2, answer 1 finds
    // _generation at 2 and is dropped, leaving _loading to answer 2.
    engine::Spawn(Load(engine::Handle<ProfileFavourites>(*this), ++_generation));
}

engine::Task<void> ProfileFavourites::Load(engine::Handle<ProfileFavourites> self, int generation)
{
    std::optional<std::vector<DataSchemes::ProductData>> products;
    bool failed = false;
    try {
        auto request = BrowseHost::Current().network().GetFavourites(0, previewCount);
        products = co_await std::move(request);
    } catch (const engine::DestroyedObject&) {
        // Passed on instead of being logged as a failed load.
        throw;
    } catch (const std::exception& error) {
        // Its error reached the pop-up hub; what the section showed stays.
        engine::LogWarning(std::string("profile favourites failed: ") + error.what());
        failed = true;
    }
    ProfileFavourites* section = self.getIfAlive();
    if (!section || section->_generation != generation)
        co_return;
    section->_loading = false;
    if (!failed)
        section->Show(products ? std::move(*products) : std::vector<DataSchemes::ProductData> {});
}

void ProfileFavourites::Show(std::vector<DataSchemes::ProductData> products)
{
    if (engine::Node* none = favoritesVoidObject.getIfAlive())
        none->SetActive(products.empty());
    if (ProductCardList* list = favouritesList.getIfAlive()) {
        // Clear has to come first: Fill only adds cards, and with an empty list it leaves the old
        // ones in place.
        list->Clear();
        list->Fill(std::move(products), std::monostate {}, {});
    }
}

} // namespace quorin
