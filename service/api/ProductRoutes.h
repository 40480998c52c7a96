/*
 * Declares the handler class for products and what surrounds them, with Register as the way in and
 * one private method per endpoint.
 */
#pragma once

#include "service/api/Router.h"
#include "service/api/ServiceParts.h"

namespace service {

// Products, purchase links, brands, retailers, their notifications and the
// logged-in user's favourites.
class ProductRoutes {
public:
    explicit ProductRoutes(ServiceParts& parts)
        : _parts(parts)
    {
    }
    // The registered handlers call back into this object, so it must outlive the router's use of
    // them.
    void Register(Router& router);

private:
    Response Product(RequestContext& context);
    Response PurchaseLinks(RequestContext& context);
    Response LinkClick(RequestContext& context);
    Response View(RequestContext& context);
    Response ViewerMostViewed(RequestContext& context);
    Response Favourites(RequestContext& context);
    Response FavouriteStatus(RequestContext& context);
    Response SetFavouriteStatus(RequestContext& context);
    Response Brand(RequestContext& context);
    Response Brands(RequestContext& context);
    Response MediaBrands(RequestContext& context);
    Response Retailer(RequestContext& context);
    Response Retailers(RequestContext& context);

    // Throws ApiError 404 for an unknown guid, so it never returns an empty record in its place.
    ProductRecord RequireProduct(const std::string& guid) const;

    ServiceParts& _parts;
};

} // namespace service
