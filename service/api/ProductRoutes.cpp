/*
 * Turns catalogue records into JSON replies and records what viewers do with products. Register
 * ties the paths to the handlers; a handler reads its path parameters and query, asks a store, and
 * passes the records through a JSON function, with picture links built from the request where the
 * record has pictures. Failures leave a handler as an ApiError, 404 for something not found and
 * 400 for a bad query value. Favourites belong to the profile RequireLogin returns, while views
 * and clicks are recorded for the context's viewer.
 */
#include "service/api/ProductRoutes.h"

#include "service/api/ApiError.h"
#include "service/api/Login.h"
#include "service/api/PictureLinks.h"
#include "service/api/Replies.h"

namespace service {

namespace {

// The favourite status codes the app tests.
constexpr int favouriteCode = 101;
constexpr int notFavouriteCode = 100;

// Reading and setting a favourite both answer through here, so the app can test the same two codes
// after either.
Response FavouriteReply(bool favourite)
{
    return JsonReply(favourite ? EndPointReturnJson(favouriteCode, "Favorite")
                               : EndPointReturnJson(notFavouriteCode, "Not favorite"));
}

} // namespace

void ProductRoutes::Register(Router& router)
{
    using A = Router::Access;
    // This path and findByFavorite also fit the shape of products/{guid} and stand ahead of it. A
    // router that takes the first match would otherwise read "findByFavorite" as a guid.
    router.Add("GET", "products/findByMostViewed", A::Session,
        [this](RequestContext& c) { return ViewerMostViewed(c); });
    router.Add(
        "GET", "products/findByFavorite", A::Session, [this](RequestContext& c) { return Favourites(c); });
    router.Add("GET", "products/{guid}", A::Session, [this](RequestContext& c) { return Product(c); });
    router.Add("GET", "products/{guid}/purchase_links", A::Session,
        [this](RequestContext& c) { return PurchaseLinks(c); });
    // Handlers read placeholders by position: here Param(0) is {guid} and Param(1) is {link}.
    // Although it is a GET, this route writes, as does actions/view.
    router.Add("GET", "products/{guid}/purchase_links/{link}/actions/click", A::Session,
        [this](RequestContext& c) { return LinkClick(c); });
    router.Add(
        "GET", "products/{guid}/actions/view", A::Session, [this](RequestContext& c) { return View(c); });
    router.Add("GET", "products/{guid}/favorite_status", A::Session,
        [this](RequestContext& c) { return FavouriteStatus(c); });
    router.Add("PUT", "products/{guid}/favorite_status", A::Session,
        [this](RequestContext& c) { return SetFavouriteStatus(c); });
    router.Add("GET", "brands/findByMedia", A::Session, [this](RequestContext& c) { return MediaBrands(c); });
    router.Add("GET", "brands/{guid}", A::Session, [this](RequestContext& c) { return Brand(c); });
    router.Add("GET", "brands", A::Session, [this](RequestContext& c) { return Brands(c); });
    router.Add("GET", "retailers/{guid}", A::Session, [this](RequestContext& c) { return Retailer(c); });
    router.Add("GET", "retailers", A::Session, [this](RequestContext& c) { return Retailers(c); });
}

// Throwing here spares the handlers a check of their own: past this call the product exists. They
// get a copy of the record and go on with its guid.
ProductRecord ProductRoutes::RequireProduct(const std::string& guid) const
{
    auto product = _catalogue.FindProduct(guid);
    if (!product)
        throw ApiError(404, "Can't find the Product " + guid);
    return *product;
}

Response ProductRoutes::Product(RequestContext& context)
{
    return JsonReply(ProductJson(RequireProduct(context.Param(0)), PictureLinks(context)));
}

// The product is looked up first, so an unknown guid gives 404 instead of whatever the store lists
// for it.
Response ProductRoutes::PurchaseLinks(RequestContext& context)
{
    const auto product = RequireProduct(context.Param(0));
    return ListReply(ListJson(_catalogue.PurchaseLinks(product.guid), PurchaseLinkJson));
}

Response ProductRoutes::LinkClick(RequestContext& context)
{
    const auto product = RequireProduct(context.Param(0));
    const auto link = _catalogue.FindPurchaseLink(context.Param(1));
    // A link of another product is refused just like an unknown one. If link 7 belongs to product
    // B, a click on products/A/purchase_links/7 gives 404 and nothing is recorded.
    if (!link || link->productGuid != product.guid)
        throw ApiError(
            404, "Can't find the PurchaseLink " + context.Param(1) + " of the Product " + product.guid);
    _views.RecordLinkClick(*link, context.GetViewer(), context.NowSeconds());
    return JsonReply(EndPointReturnJson(200, "Click registered"));
}

// Nothing is filtered here: two requests by the same viewer reach the store as two views, each
// with its own time.
Response ProductRoutes::View(RequestContext& context)
{
    const auto product = RequireProduct(context.Param(0));
    _views.RecordProductView(product.guid, context.GetViewer(), context.NowSeconds());
    return JsonReply(EndPointReturnJson(200, "View registered"));
}

// The list is narrowed by the viewer, by a start time worked out from the query and the current
// time, and by the page.
Response ProductRoutes::ViewerMostViewed(RequestContext& context)
{
    const auto products = _views.MostViewedProductsOfViewer(context.GetViewer(),
        SinceFromQuery(context.request, context.NowSeconds()), PageFromQuery(context.request, _limits));
    const auto links = PictureLinks(context);
    return ListReply(ListJson(products, [&](const ProductRecord& p) { return ProductJson(p, links); }));
}

Response ProductRoutes::Favourites(RequestContext& context)
{
    const auto page = PageFromQuery(context.request, _limits);
    const auto profile = RequireLogin(context);
    const auto links = PictureLinks(context);
    return ListReply(ListJson(_favourites.Favourites(profile, page),
        [&](const ProductRecord& p) { return ProductJson(p, links); }));
}

Response ProductRoutes::FavouriteStatus(RequestContext& context)
{
    const auto profile = RequireLogin(context);
    const auto product = RequireProduct(context.Param(0));
    return FavouriteReply(_favourites.IsFavourite(profile, product.guid));
}

// The wanted state comes from the query and not from the body: favorite=1 sets the mark,
// favorite=0 removes it. The reply is built from the requested value, without asking the store
// again.
Response ProductRoutes::SetFavouriteStatus(RequestContext& context)
{
    const auto profile = RequireLogin(context);
    const auto product = RequireProduct(context.Param(0));
    const auto favourite = QueryInteger(context.request, "favorite");
    // The value is tested for presence before it is read. With favorite=2 the request ends in a
    // 400 before the store is touched.
    if (!favourite || (*favourite != 0 && *favourite != 1))
        throw ApiError(400, "Query parameter 'favorite' must be 0 or 1");
    _favourites.SetFavourite(profile, product.guid, *favourite == 1, context.NowSeconds());
    return FavouriteReply(*favourite == 1);
}

Response ProductRoutes::Brand(RequestContext& context)
{
    const auto brand = _catalogue.FindBrand(context.Param(0));
    if (!brand)
        throw ApiError(404, "Can't find the Brand " + context.Param(0));
    return JsonReply(BrandJson(*brand, PictureLinks(context)));
}

Response ProductRoutes::Brands(RequestContext& context)
{
    // Made once and shared by all rows, since the base address is the same for the whole request.
    const auto links = PictureLinks(context);
    return ListReply(ListJson(_catalogue.Brands(PageFromQuery(context.request, _limits)),
        [&](const BrandRecord& b) { return BrandJson(b, links); }));
}

Response ProductRoutes::MediaBrands(RequestContext& context)
{
    const auto mediaGuid = context.request.QueryValue("media_guid");
    // An empty value counts as missing and gives 400, so the lookup below runs only with a guid to
    // look for.
    if (!mediaGuid || mediaGuid->empty())
        throw ApiError(400, "Query parameter 'media_guid' is required");
    // Without this check an unknown media could not be told from a known one that has no brands.
    if (!_catalogue.FindMedia(*mediaGuid))
        throw ApiError(404, "Can't find the media " + *mediaGuid);
    const auto links = PictureLinks(context);
    return ListReply(ListJson(_catalogue.BrandsOfMedia(*mediaGuid, PageFromQuery(context.request, _limits)),
        [&](const BrandRecord& b) { return BrandJson(b, links); }));
}

Response ProductRoutes::Retailer(RequestContext& context)
{
    const auto retailer = _catalogue.FindRetailer(context.Param(0));
    if (!retailer)
        throw ApiError(404, "Can't find the Retailer " + context.Param(0));
    return JsonReply(RetailerJson(*retailer, PictureLinks(context)));
}

// Nothing here turns an empty result into a 404, unlike the lookup of a single retailer by its
// guid.
Response ProductRoutes::Retailers(RequestContext& context)
{
    const auto links = PictureLinks(context);
    return ListReply(ListJson(_catalogue.Retailers(PageFromQuery(context.request, _limits)),
        [&](const RetailerRecord& r) { return RetailerJson(r, links); }));
}

} // namespace service
