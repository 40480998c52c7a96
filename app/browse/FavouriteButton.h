#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace quorin {

// The heart on a product card or page. A tap asks the service to change the
// product's favourite state; the heart shows only what the service
// confirmed, so a failed request or a guest's tap leaves it as it was.
class FavouriteButton final : public engine::Component, public engine::PointerClickHandler {
public:
    void OnPointerClick(const engine::PointerEvent& event) override;

    // Started, not awaited.
    void UpdateFavouriteToAPI(bool isFavourite);
    void UpdateLocalFavourite(bool isFavourite);
    bool isFavourite() const { return _isFavourite; }

    // Shows the state; set by the template, its own taps switched off.
    engine::Handle<engine::Toggle> toogle;
    std::string productGuid;

private:
    static engine::Task<void> SendFavourite(engine::Handle<FavouriteButton> button, std::string productGuid,
        bool isFavourite);

    bool _isFavourite { false };
};

} // namespace quorin
