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
    engine::Spawn(BrowseHost::Current().network().GetProductClickLinkNotification(product_guid, link_guid));
    GoogleAnalyticsAccess::trackEvent(GoogleAnalyticsEvent::actionType::ACTION_PURCHASE_LINK_CLICKED);
}

} // namespace quorin
