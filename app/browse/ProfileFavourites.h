#pragma once

#include "app/browse/ProductCardList.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Subscription.h"
#include "engine/Task.h"

namespace quorin {

// The profile screen's favourites: the user's newest few, or a word that
// there are none yet. A favourite changed anywhere while the profile is
// open loads them again.
class ProfileFavourites final : public engine::Component {
public:
    // How many the profile shows; the favourites screen has them all.
    static constexpr int previewCount = 3;

    // Started, not awaited.
    void LoadFavouriteList();
    bool loading() const { return _loading; }

    // Set by the screen design.
    engine::Handle<ProductCardList> favouritesList;
    engine::Handle<engine::Node> favoritesVoidObject;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Task<void> Load(engine::Handle<ProfileFavourites> self, int generation);
    void Show(std::vector<DataSchemes::ProductData> products);

    bool _loading { false };
    bool _reloadWanted { false };
    int _generation { 0 };
    engine::Subscription _changes;
};

} // namespace quorin
