#include "app/browse/FavouriteButton.h"

#include "app/base/PopUpsController.h"
#include "app/browse/BrowseHost.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"

#include "engine/Spawn.h"

namespace quorin {

void FavouriteButton::OnPointerClick(const engine::PointerEvent&)
{
    UpdateFavouriteToAPI(!_isFavourite);
}

void FavouriteButton::UpdateFavouriteToAPI(bool isFavourite)
{
    engine::Spawn(SendFavourite(engine::Handle<FavouriteButton>(*this), productGuid, isFavourite));
}

engine::Task<void> FavouriteButton::SendFavourite(
    engine::Handle<FavouriteButton> button, std::string productGuid, bool isFavourite)
{
    auto request = BrowseHost::Current().SetFavourite(std::move(productGuid), isFavourite);
    const bool result = co_await std::move(request);
    // The card may have been recycled for another product meanwhile; the
    // answer still belongs to the product it was asked for.
    FavouriteButton* alive = button.getIfAlive();
    if (alive)
        alive->UpdateLocalFavourite(result);
    if (!result)
        co_return;
    PopUpsController& popUps = BrowseHost::Current().popUps();
    if (popUps.openPopUp.Count() > 0)
        popUps.openPopUp.Invoke(PopUpType::Favourite);
    GoogleAnalyticsAccess::trackEvent(GoogleAnalyticsEvent::actionType::ACTION_PROD_FAVOURITE);
}

void FavouriteButton::UpdateLocalFavourite(bool isFavourite)
{
    _isFavourite = isFavourite;
    if (engine::Toggle* shown = toogle.getIfAlive())
        shown->SetIsOnWithoutNotify(isFavourite);
}

} // namespace quorin
