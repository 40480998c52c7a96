#include "app/browse/FavouriteButton.h"

#include "app/base/PopUpsController.h"
#include "app/browse/BrowseHost.h"
#include "app/browse/FavouriteChanges.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"

#include "engine/Log.h"
#include "engine/Spawn.h"

#include <exception>
#include <optional>
#include <utility>

namespace quorin {

void FavouriteButton::Awake()
{
    const engine::Handle<FavouriteButton> self(*this);
    _changes = FavouriteChanges::onChanged().Add([self](const std::string& guid, bool favourite) {
        if (FavouriteButton* heart = self.getIfAlive(); heart && !guid.empty() && guid == heart->productGuid)
            heart->UpdateLocalFavourite(favourite);
    });
}

void FavouriteButton::OnDestroy()
{
    FavouriteChanges::onChanged().Remove(_changes);
}

void FavouriteButton::OnPointerClick(const engine::PointerEvent&)
{
    if (_checking) {
        _tapWhenChecked = true;
        return;
    }
    UpdateFavouriteToAPI(!_isFavourite);
}

void FavouriteButton::UpdateFavouriteToAPI(bool isFavourite)
{
    if (_sending)
        return;
    _sending = true;
    engine::Spawn(SendFavourite(engine::Handle<FavouriteButton>(*this), productGuid, isFavourite));
}

engine::Task<void> FavouriteButton::SendFavourite(
    engine::Handle<FavouriteButton> button, std::string productGuid, bool isFavourite)
{
    // A failed request ends here too, without a pop-up: the heart takes
    // taps again and keeps the state it showed.
    struct Sent {
        engine::Handle<FavouriteButton> button;
        ~Sent()
        {
            if (FavouriteButton* alive = button.getIfAlive())
                alive->_sending = false;
        }
    } sent { button };
    auto request = BrowseHost::Current().SetFavourite(productGuid, isFavourite);
    const bool result = co_await std::move(request);
    // A card recycled for another product meanwhile shows that one's state;
    // the cards of this product hear the answer through FavouriteChanges.
    FavouriteButton* alive = button.getIfAlive();
    if (alive && alive->productGuid == productGuid)
        alive->UpdateLocalFavourite(result);
    // A guest's tap changed nothing at the service: there is nothing to tell.
    if (result == isFavourite)
        FavouriteChanges::onChanged().Invoke(productGuid, result);
    if (!result)
        co_return;
    PopUpsController& popUps = BrowseHost::Current().popUps();
    if (popUps.openPopUp.Count() > 0)
        popUps.openPopUp.Invoke(PopUpType::Favourite);
    GoogleAnalyticsAccess::trackEvent(GoogleAnalyticsEvent::actionType::ACTION_PROD_FAVOURITE);
}

void FavouriteButton::UpdateLocalFavourite(bool isFavourite)
{
    ++_shownChanges;
    _isFavourite = isFavourite;
    if (engine::Toggle* shown = toogle.getIfAlive())
        shown->SetIsOnWithoutNotify(isFavourite);
}

engine::Task<void> FavouriteButton::CheckState(
    engine::Handle<FavouriteButton> heart, std::string productGuid, std::function<bool()> stillWanted)
{
    // A tap waiting for an earlier check was meant for what the heart
    // showed then.
    heart->_checking = true;
    heart->_tapWhenChecked = false;
    const int asked = heart->_shownChanges;
    std::optional<bool> favourite;
    try {
        auto request = BrowseHost::Current().GetFavourite(std::move(productGuid));
        favourite = co_await std::move(request);
    } catch (const engine::DestroyedObject&) {
        throw;
    } catch (const std::exception& error) {
        engine::LogWarning(std::string("favourite check failed: ") + error.what());
    }
    FavouriteButton* alive = heart.getIfAlive();
    // A refilled card checks again for its new product.
    if (!alive || (stillWanted && !stillWanted()))
        co_return;
    alive->_checking = false;
    if (favourite && asked == alive->_shownChanges)
        alive->UpdateLocalFavourite(*favourite);
    if (std::exchange(alive->_tapWhenChecked, false))
        alive->UpdateFavouriteToAPI(!alive->_isFavourite);
}

} // namespace quorin
