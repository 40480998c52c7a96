/*
 * Declares the handlers for products and what surrounds them, working on three stores shared by
 * reference. Construct the object first, then call Register once to make the handlers reachable;
 * they are private and run through the router.
 */
#pragma once

#include "service/api/QueryArgs.h"
#include "service/api/Router.h"
#include "service/store/CatalogueStore.h"
#include "service/store/FavouriteStore.h"
#include "service/store/ViewStore.h"

namespace service {

// Products, purchase links, brands, retailers, their notifications and the
// logged-in user's favourites.
class ProductRoutes {
public:
    ProductRoutes(CatalogueStore& catalogue, ViewStore& views, FavouriteStore& favourites, ListLimits limits)
        : _catalogue(catalogue)
        , _views(views)
        , _favourites(favourites)
        , _limits(limits)
    {
    }
    // The handlers added here capture this object's address, so it must neither move nor be
    // destroyed while the router can still call them.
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

    ProductRecord RequireProduct(const std::string& guid) const;

    // None of the stores is owned; they must outlive this object.
    CatalogueStore& _catalogue;
    ViewStore& _views;
    FavouriteStore& _favourites;
    ListLimits _limits;
};

} // namespace service
