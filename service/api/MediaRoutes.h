/*
 * Declares the request handlers for media and the stores they draw on. Register is the sole public
 * entry after construction, and the handlers it can bind share two stores and one set of list
 * limits.
 */
#pragma once

#include "service/api/QueryArgs.h"
#include "service/api/Router.h"
#include "service/store/CatalogueStore.h"
#include "service/store/ViewStore.h"

namespace service {

// Media lists, details, seasons, view notifications, a media's products and
// its timeline.
class MediaRoutes {
public:
    // Both stores are kept by reference and not owned, so they must outlive this object; the
    // limits are copied.
    MediaRoutes(CatalogueStore& catalogue, ViewStore& views, ListLimits limits)
        : _catalogue(catalogue)
        , _views(views)
        , _limits(limits)
    {
    }
    void Register(Router& router);

private:
    Response MostViewed(RequestContext& context);
    Response RecentlyAdded(RequestContext& context);
    Response ViewHistory(RequestContext& context);
    Response TextSearch(RequestContext& context);
    // The type comes from the caller and not from the context, so one handler can serve several
    // media types.
    Response Details(RequestContext& context, MediaType type);
    Response Episodes(RequestContext& context);
    Response View(RequestContext& context);
    Response MostViewedProducts(RequestContext& context);
    Response MostViewedSeriesProducts(RequestContext& context);
    Response Timeline(RequestContext& context);

    MediaRecord RequireMedia(const std::string& guid) const;

    CatalogueStore& _catalogue;
    ViewStore& _views;
    ListLimits _limits;
};

} // namespace service
