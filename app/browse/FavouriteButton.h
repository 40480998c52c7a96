#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/Task.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Toggle.h"

#include <functional>
#include <string>

namespace quorin {

// The heart on a product card or page. A tap asks the service to change the
// product's favourite state; the heart shows only what the service
// confirmed, so a failed request or a guest's tap leaves it as it was.
// Every heart of the same product follows a confirmed change.
class FavouriteButton final : public engine::Component, public engine::PointerClickHandler {
public:
    // A tap while the product's state is being checked waits for the
    // answer: it turns the state the service has, not the one shown before.
    void OnPointerClick(const engine::PointerEvent& event) override;
    // Started, not awaited. Nothing while an earlier change is still on its
    // way: a second tap would ask for the state the first one asked for.
    void UpdateFavouriteToAPI(bool isFavourite);
    void UpdateLocalFavourite(bool isFavourite);
    bool isFavourite() const { return _isFavourite; }
    bool isSending() const { return _sending; }
    bool isChecking() const { return _checking; }

    // Asks the service whether the product is a favourite and shows the
    // answer, unless `stillWanted` (when given) says by then that the heart
    // shows something else. An answer to a check begun before a change was
    // shown is older than that change and is dropped; a failed check leaves
    // the heart as it was and taking taps.
    static engine::Task<void> CheckState(engine::Handle<FavouriteButton> heart, std::string productGuid,
        std::function<bool()> stillWanted = {});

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
    bool _checking { false };
    bool _tapWhenChecked { false };
    // Counts the states shown, to tell a check's answer older than them.
    int _shownChanges { 0 };
    engine::Subscription _changes;
};

} // namespace quorin
