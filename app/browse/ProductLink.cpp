/*
 * Sends one tap on a purchase button to three places: the system, which opens the address, the
 * service and analytics. The url and both guids must be set before Open, and an empty url stops
 * all three.
 */
#include "app/browse/ProductLink.h"

#include "app/api/NetworkController.h"
#include "app/base/Services.h"
#include "app/browse/BrowseHost.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"

#include "engine/Log.h"
#include "engine/Spawn.h"

namespace quorin {

void ProductLink::Open()
{
    if (url.empty()) {
        engine::LogWarning("purchase link without an address: nothing to open");
        return;
    }
    Services::Current().systemServices->OpenURL(url);
    // The guids are passed by value, so the report does not need the button to outlive the
    // request.
    engine::Spawn(ReportClick(product_guid, link_guid));
    GoogleAnalyticsAccess::trackEvent(GoogleAnalyticsEvent::actionType::ACTION_PURCHASE_LINK_CLICKED);
}

engine::Event<std::string, std::string>& ProductLink::onClickRegistered()
{
    static engine::Event<std::string, std::string> event;
    return event;
}

// Nothing waits for the report; a failure ends here, logged by Spawn.
engine::Task<void> ProductLink::ReportClick(std::string product, std::string link)
{
    co_await BrowseHost::Current().network().GetProductClickLinkNotification(product, link);
    // Reached only when the request came back without throwing.
    onClickRegistered().Invoke(product, link);
}

} // namespace quorin
