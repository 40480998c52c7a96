#pragma once

#include "app/browse/ProductCardList.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Subscription.h"
#include "engine/Task.h"
#include "engine/ui/ScrollView.h"

#include <string>
#include <vector>

namespace quorin {

// The favourites screen: the user's favourite products in one list of
// cards, a page at a time, newest first. The next page is asked for when
// the rows still hidden below the viewport run short, one request at a
// time. A heart turned off anywhere takes its card away; one turned on
// elsewhere loads the list again, since the service puts it first.
class FavouritesAccess final : public engine::Component {
public:
    // Products per request.
    static constexpr int pageSize = 32;

    // Started, not awaited: the next page, when one may be asked for.
    void fetchFavourites();
    // Asks for the next page if the rows left below the viewport are
    // fewer than a viewport's worth.
    bool WantsNextPage() const;

    bool fetching() const { return _Fetching; }
    bool loadedAll() const { return _LoadedAll; }
    // The next page's number: the cards shown, in pages. A card taken away
    // lets a later product move up into the pages shown, so a page may
    // repeat some of them; those are not shown twice.
    int page() const { return static_cast<int>(_shown.size()) / pageSize; }
    const std::vector<std::string>& shownProducts() const { return _shown; }

    // Set by the screen design.
    engine::Handle<ProductCardList> favouriteProductList;
    engine::Handle<engine::ScrollView> scroll;
    // Shown while the first page is on its way, when there is nothing to
    // show, and to a user who is not logged in.
    engine::Handle<engine::Node> loadingObject;
    engine::Handle<engine::Node> emptyObject;
    engine::Handle<engine::Node> guestObject;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Task<void> FetchPage(engine::Handle<FavouritesAccess> self, int generation);
    void Restart();
    void Append(std::vector<DataSchemes::ProductData> products);
    void OnFavouriteChanged(const std::string& productGuid, bool favourite);
    void ShowState();

    bool _Fetching { false };
    bool _LoadedAll { false };
    bool _failed { false };
    bool _reloadWanted { false };
    // A reopened list drops the pages asked for before.
    int _generation { 0 };
    std::vector<std::string> _shown;
    engine::Subscription _changes;
};

} // namespace quorin
