/*
 * Fills the product page in two passes. Fill shows at once what the product record already holds,
 * then starts FillFromService, which asks in turn for the brand, the purchase links and the first
 * link's retailer. The links become buttons in SetLinkParameters, and each button finds its own
 * wording through NameRetailer. Page and labels are held by handle across the waits, since the
 * screen can close before an answer comes.
 */
#include "app/browse/ProductPageAccess.h"

#include "app/api/NetworkController.h"
#include "app/browse/BrowseHost.h"
#include "app/browse/ProductLink.h"
#include "app/browse/ShareProductButton.h"
#include "app/l10n/TranslationManager.h"
#include "app/net/RequestFailed.h"
#include "app/ui/widgets/FormatExtensions.h"

#include "engine/Spawn.h"
#include "engine/Template.h"

#include <string_view>
#include <utility>

namespace quorin {
namespace {

void SetText(const engine::Handle<engine::Text>& label, std::string text)
{
    if (engine::Text* target = label.getIfAlive())
        target->text = std::move(text);
}

// "https://www.tienda.example/p/1" names "tienda.example".
std::string LinkHost(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    // An address without "://", such as "tienda.example/p/1", gives no name at all.
    if (scheme == std::string_view::npos)
        return "";
    url.remove_prefix(scheme + 3);
    url = url.substr(0, url.find_first_of("/?#:"));
    if (url.starts_with("www."))
        url.remove_prefix(4);
    return std::string(url);
}

} // namespace

void ProductPageAccess::Start()
{
    // The host must already hold the product when the page has its first frame.
    Fill(BrowseHost::Current().ProductPageProduct());
    BrowseHost::Current().SetBottomBarShown(false);
}

void ProductPageAccess::Fill(DataSchemes::ProductData productData)
{
    _productData = std::move(productData);
    const std::string guid = _productData.guid.value_or("");
    if (FavouriteButton* heart = favouriteButton.getIfAlive())
        heart->productGuid = guid;
    CheckFavourite();
    LoadProductImage();
    SetText(productName, _productData.name.value_or(""));
    SetText(description, _productData.description.value_or(""));
    // A page opened without a product has nothing to ask the service for.
    if (guid.empty())
        return;
    engine::Spawn(FillFromService(this));
}

engine::Task<void> ProductPageAccess::FillFromService(engine::Handle<ProductPageAccess> page)
{
    NetworkController& network = BrowseHost::Current().network();
    // A copy, so the later requests speak of the same product whatever happens to the page's
    // record during the waits.
    const DataSchemes::ProductData product = page->_productData;
    auto brand = co_await network.GetBrand(product.brand_guid.value_or(""));
    const std::string brandName = brand.name.value_or("");
    // A brand named "None" leaves the label as it was, while a missing name empties it.
    if (brandName != "None")
        SetText(page->brandName, brandName);
    auto links = co_await network.GetPurchaseLinks(product.guid.value_or(""));
    // Without links the price, the retailer and the buttons are left untouched.
    if (!links || links->empty())
        co_return;
    page->_purchaseLinksData = std::move(*links);
    const DataSchemes::PurchaseLinkData first = page->_purchaseLinksData.front();
    if (engine::Text* label = page->price.getIfAlive())
        label->text = FormatExtensions::ToEuros(first.price, *label);
    // The buttons are made before the retailer is asked for, so they neither wait for that answer
    // nor depend on it.
    page->SetLinkParameters();
    page->_retailerData = co_await network.GetRetailerData(first.retailer_guid.value_or(""));
    SetText(page->retailerName, page->_retailerData.name.value_or(""));
    page->LoadRetailerImage();
}

void ProductPageAccess::CheckFavourite()
{
    FavouriteButton* heart = favouriteButton.getIfAlive();
    if (!heart || _productData.guid.value_or("").empty())
        return;
    engine::Spawn(FavouriteButton::CheckState(*heart, _productData.guid.value_or("")));
}

void ProductPageAccess::LoadProductImage()
{
    // Calling an empty std::function throws, so a picture view that was not set is skipped. A
    // product without a picture passes "".
    if (productImage)
        productImage(_productData.icon_url.value_or(""));
}

void ProductPageAccess::LoadRetailerImage()
{
    if (retailerImage)
        retailerImage(_retailerData.image_url.value_or(""));
}

void ProductPageAccess::SetLinkParameters()
{
    engine::Node* content = purchaseLinks_content.getIfAlive();
    // Leaving here skips the share button too.
    if (!content || !purchaseButtonTemplate)
        return;
    const std::string productGuid = _productData.guid.value_or("");
    for (const DataSchemes::PurchaseLinkData& link : _purchaseLinksData) {
        engine::Node& button = engine::Instantiate(purchaseButtonTemplate, *content);
        // The template must carry a ProductLink, and its "label" child, if there is one, a Text:
        // neither pointer is checked.
        auto* opener = button.GetComponent<ProductLink>();
        opener->url = link.url.value_or("");
        opener->link_guid = link.guid.value_or("");
        opener->product_guid = productGuid;
        if (engine::Node* label = button.Find("label")) {
            engine::Handle<engine::Text> text(*label->GetComponent<engine::Text>());
            // Each button gets its own task, so a slow retailer holds up no other button's name.
            engine::Spawn(NameRetailer(
                text, purchaseButtonText, link.retailer_guid.value_or(""), link.url.value_or("")));
        }
    }
    if (ShareProductButton* share = shareButton.getIfAlive()) {
        // front() needs at least one link; FillFromService has returned before this when there are
        // none.
        share->productUrl = _purchaseLinksData.front().url.value_or("");
        share->node().SetActive(true);
    }
}

// Each button names its retailer after the design's words ("Comprar en").
// Without the retailer's record (the service is out of reach, say) it names
// the shop the link leads to, and without the words it shows that name
// alone, so the button never stands there blank.
engine::Task<void> ProductPageAccess::NameRetailer(
    engine::Handle<engine::Text> label, int purchaseText, std::string retailerGuid, std::string url)
{
    std::string words;
    // The two requests are caught separately, so losing one still leaves the other's half of the
    // label. Only RequestFailed is absorbed; other exceptions leave the task.
    try {
        words = co_await TranslationManager::GetTextAsync(purchaseText);
    } catch (const RequestFailed&) {
    }
    std::string retailerName;
    try {
        auto retailer = co_await BrowseHost::Current().network().GetRetailerData(std::move(retailerGuid));
        retailerName = retailer.name.value_or("");
    } catch (const RequestFailed&) {
    }
    if (retailerName.empty())
        retailerName = LinkHost(url);
    // The space belongs only between two non-empty parts: "Comprar en" and "tienda.example" give
    // "Comprar en tienda.example", while no words give just "tienda.example".
    if (words.empty() || retailerName.empty())
        SetText(label, words + retailerName);
    else
        SetText(label, words + " " + retailerName);
}

void ProductPageAccess::Back()
{
    BrowseHost::Current().Back();
}

} // namespace quorin
