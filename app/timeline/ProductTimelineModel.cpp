/*
 * Loads the product behind a timeline entry through the current BrowseHost, moving a copy of the
 * guid into the request so that the entry keeps its own.
 */
#include "app/timeline/ProductTimelineModel.h"

#include "app/api/NetworkController.h"
#include "app/browse/BrowseHost.h"

namespace quorin {

engine::Task<DataSchemes::ProductData> ProductTimelineModel::GetData() const
{
    if (product_guid.empty())
        co_return DataSchemes::ProductData {};
    std::string guid = product_guid;
    auto request = BrowseHost::Current().network().GetProduct(std::move(guid));
    co_return co_await std::move(request);
}

} // namespace quorin
