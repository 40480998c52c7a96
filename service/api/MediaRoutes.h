/*
 * Declares the handler class for the media endpoints: Register takes the router, and each private
 * handler turns a RequestContext into a Response.
 */
#pragma once

#include "service/api/Router.h"
#include "service/api/ServiceParts.h"

namespace service {

// Media lists, details, seasons, view notifications, a media's products and
// its timeline.
class MediaRoutes {
public:
    // Keeps a reference and no copy, so parts must outlive this object.
    explicit MediaRoutes(ServiceParts& parts)
        : _parts(parts)
    {
    }
    void Register(Router& router);

private:
    Response MostViewed(RequestContext& context);
    Response RecentlyAdded(RequestContext& context);
    Response ViewHistory(RequestContext& context);
    Response TextSearch(RequestContext& context);
    // The one handler with an argument beside the context: the caller fixes the media type.
    Response Details(RequestContext& context, MediaType type);
    Response Episodes(RequestContext& context);
    Response View(RequestContext& context);
    Response MostViewedProducts(RequestContext& context);
    Response MostViewedSeriesProducts(RequestContext& context);
    Response Timeline(RequestContext& context);

    MediaRecord RequireMedia(const std::string& guid) const;

    ServiceParts& _parts;
};

} // namespace service
