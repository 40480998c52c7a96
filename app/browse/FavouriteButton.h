#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/Task.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace quorin {

// The heart on a product card or page. A tap asks the service to change the
// product's favourite state; the heart shows only what the service
// confirmed, so a failed request or a guest's tap leaves it as it was.
// Every heart of the same product follows a confirmed change.
class FavouriteButton final : public engine::Component, public engine::PointerClickHandler {
public:
    void OnPointerClick(const engine::PointerEvent& event) override;

    // Started, not awaited. Nothing while an earlier change is still on its
    // way: a second tap would ask for the state the first one asked for.
    void UpdateFavouriteToAPI(bool isFavourite);
    void UpdateLocalFavourite(bool isFavourite);
    bool isFavourite() const { return _isFavourite; }
    bool isSending() const { return _sending; }
    // Counts the states shown: a check of the service's state asked before
    // a change was shown is older than that change.
    int shownChanges() const { return _shownChanges; }
    // Shows the service's answer to a check asked when shownChanges() was
    // `asked`, unless a newer state is shown by now.
    void ShowChecked(bool isFavourite, int asked);

    // Shows the state; set by the template, its own taps switched off.
    engine::Handle<engine::Toggle> toogle;
    std::string productGuid;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Task<void> SendFavourite(engine::Handle<FavouriteButton> button, std::string productGuid,
        bool isFavourite);

    bool _isFavourite { false };
    bool _sending { false };
    int _shownChanges { 0 };
    engine::Subscription _changes;
};

} // namespace quorin
