#pragma once

#include "app/browse/FavouriteButton.h"
#include "app/records/ProductData.h"
#include "app/records/PurchaseLinkData.h"
#include "app/records/RetailerData.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace quorin {

class ShareProductButton;

// The product page, above the current screen: picture, brand, name, price
// and retailer of the first purchase link, the description, one purchase
// button per link, share and favourite. Filled once, on its first frame,
// from the product the card left in the page's context.
class ProductPageAccess final : public engine::Component {
public:
    void Start() override;

    // Started, not awaited. A product without purchase links keeps its
    // purchase and share buttons hidden.
    void Fill(DataSchemes::ProductData productData);
    void CheckFavourite();
    void LoadProductImage();
    void LoadRetailerImage();
    // The purchase buttons, one per link in service order, and the shared
    // address (the first link's).
    void SetLinkParameters();
    // The page's back button: closed through the application manager, so
    // its record of open screens stays true.
    void Back();

    const DataSchemes::ProductData& productData() const { return _productData; }
    const std::vector<DataSchemes::PurchaseLinkData>& purchaseLinks() const { return _purchaseLinksData; }

    // Set by the screen design.
    // Where the pictures go: the design's picture views, given an address.
    std::function<void(std::string url)> productImage;
    std::function<void(std::string url)> retailerImage;
    engine::Handle<engine::Text> productName;
    engine::Handle<engine::Text> brandName;
    engine::Handle<engine::Text> description;
    engine::Handle<engine::Text> price;
    engine::Handle<engine::Text> retailerName;
    // Receives the purchase buttons, made from the template.
    engine::Handle<engine::Node> purchaseLinks_content;
    engine::Template purchaseButtonTemplate;
    // The words before the retailer's name on a purchase button.
    int purchaseButtonText { -1 };
    engine::Handle<ShareProductButton> shareButton;
    engine::Handle<FavouriteButton> favouriteButton;

private:
    static engine::Task<void> FillFromService(engine::Handle<ProductPageAccess> page);
    static engine::Task<void> NameRetailer(
        engine::Handle<engine::Text> label, int purchaseText, std::string retailerGuid, std::string url);

    DataSchemes::ProductData _productData {};
    DataSchemes::RetailerData _retailerData {};
    std::vector<DataSchemes::PurchaseLinkData> _purchaseLinksData;
};

} // namespace quorin
