/*
 * Fills one product tile and keeps it right while it is reused for other products. Fill sets what
 * the product record already holds and starts the favourite check, the picture download and a task
 * that gets brand and purchase links. Each of these remembers the value of _fill at its start, so
 * that its answer can be told from one for a later product. The end-of-list marker lives on the
 * same node: it hides the card's other children and raises _fill too, and the next Fill takes it
 * away again.
 */
#include "app/browse/ProductCard.h"

#include "app/api/NetworkController.h"
#include "app/browse/BrowseHost.h"
#include "app/net/ImagesDownloader.h"
#include "app/ui/widgets/FormatExtensions.h"

#include "engine/Spawn.h"

namespace quorin {
namespace {

// Below this squared length a size counts as none.
constexpr float zeroSizeSquared = 1e-10f;

void SetWidth(const engine::Handle<engine::Text>& label, float width)
{
    if (engine::Text* alive = label.getIfAlive())
        alive->node().rect().size.x = width;
}

} // namespace

void ProductCard::Fill(DataSchemes::ProductData productData, engine::Vec2 imageSize, int similarity)
{
    // Raised before anything is started, since CheckFavourite, LoadImage and FillFromService each
    // take the current number to recognise their own answers.
    ++_fill;
    // A recycled end marker turns back into a card before anything is set,
    // so that nothing set below is undone by the parts coming back.
    IsNotEndOfScroll();
    _productData = std::move(productData);
    if (FavouriteButton* heart = favouriteButton.getIfAlive())
        heart->productGuid = _productData.guid.value_or("");
    CheckFavourite();
    LoadImage();
    // The squared length saves a root: 100 by 150 gives 32500 and is applied, 0 by 0 gives 0 and
    // leaves the sizes alone. The four texts take only the picture's width and keep their heights.
    if (imageSize.x * imageSize.x + imageSize.y * imageSize.y >= zeroSizeSquared) {
        if (engine::RawImage* picture = productImage.getIfAlive())
            picture->node().rect().size = imageSize;
        SetWidth(productName, imageSize.x);
        SetWidth(brandName, imageSize.x);
        SetWidth(mediaName, imageSize.x);
        SetWidth(price, imageSize.x);
    }
    if (engine::Text* name = productName.getIfAlive())
        name->text = _productData.name.value_or("");
    engine::Spawn(FillFromService(engine::Handle<ProductCard>(*this), _productData, similarity));
}

engine::Task<void> ProductCard::FillFromService(
    engine::Handle<ProductCard> card, DataSchemes::ProductData productData, int similarity)
{
    // Taken before the first wait. If the card is at 3 here and is refilled meanwhile, it stands
    // at 4 when the answers come, and they are dropped.
    const int fill = card->_fill;
    NetworkController& network = BrowseHost::Current().network();
    // Each call is made before its co_await: GCC 12 frees the argument
    // temporaries of a call inside a co_await expression twice.
    auto brandRequest = network.GetBrand(productData.brand_guid.value_or(""));
    DataSchemes::BrandData brand = co_await std::move(brandRequest);
    auto linksRequest = network.GetPurchaseLinks(productData.guid.value_or(""));
    auto links = co_await std::move(linksRequest);
    ProductCard* alive = card.getIfAlive();
    // A recycled card shows another product by now.
    if (!alive || alive->_fill != fill)
        co_return;
    alive->_brandData = std::move(brand);
    alive->_purchaseLinks = links ? std::move(*links) : std::vector<DataSchemes::PurchaseLinkData> {};
    if (engine::Text* label = alive->brandName.getIfAlive()) {
        const std::string name = alive->_brandData.name.value_or("");
        // A brand named "None" hides its label, while a missing name leaves the label active but
        // empty.
        label->node().SetActive(name != "None");
        label->text = name;
    }
    alive->SetPrice();
    alive->SetSimilarity(similarity);
    alive->IsNotEndOfScroll();
}

void ProductCard::SetSimilarity(int similarity)
{
    if (engine::Node* marker = similarityObject.getIfAlive())
        marker->SetActive(similarity == 0);
}

void ProductCard::CheckFavourite()
{
    FavouriteButton* heart = favouriteButton.getIfAlive();
    if (!heart)
        return;
    const engine::Handle<ProductCard> self(*this);
    const int fill = _fill;
    engine::Spawn(FavouriteButton::CheckState(*heart, _productData.guid.value_or(""), [self, fill] {
        const ProductCard* card = self.getIfAlive();
        return card && card->_fill == fill;
    }));
}

void ProductCard::LoadImage()
{
    if (engine::RawImage* picture = productImage.getIfAlive()) {
        // The previous product's picture goes at once and the image turns transparent, so a
        // recycled card shows the skeleton instead. With an empty url it stays that way.
        picture->texture.reset();
        picture->color = engine::Color { 0, 0, 0, 0 };
    }
    if (engine::Node* skeleton = imageSkeleton.getIfAlive())
        skeleton->SetActive(true);
    const std::string url = _productData.icon_url.value_or("");
    if (url.empty())
        return;
    const engine::Handle<ProductCard> self(*this);
    const int fill = _fill;
    ImagesDownloader::Download(url, [self, fill](ImagesDownloader::Picture image) {
        if (ProductCard* card = self.getIfAlive(); card && card->_fill == fill)
            card->FillImage(std::move(image));
    });
}

void ProductCard::FillImage(std::shared_ptr<const engine::Texture> image)
{
    engine::RawImage* picture = productImage.getIfAlive();
    if (!picture)
        return;
    picture->texture = std::move(image);
    picture->color = engine::Color {};
    if (engine::Node* skeleton = imageSkeleton.getIfAlive())
        skeleton->SetActive(false);
}

void ProductCard::SetPrice()
{
    engine::Text* label = price.getIfAlive();
    if (!label)
        return;
    // No links, or no answer for them, hides the price. The label has to be switched on again
    // below because an earlier product may have hidden it.
    if (_purchaseLinks.empty()) {
        label->node().SetActive(false);
        return;
    }
    label->node().SetActive(true);
    label->text = FormatExtensions::ToEuros(_purchaseLinks.front().price, *label);
}

// Hiding switches off the active children except the marker. Which ones they were is not recorded,
// so showing with includingInactive switches on every other child, even one hidden before, such as
// the label of a brand named "None". The fill that follows settles those again.
void ProductCard::ShowParts(bool shown, bool includingInactive)
{
    for (engine::Node* part : node().children()) {
        if (EndOfScrollObject.alive() && part == &EndOfScrollObject.get())
            continue;
        if (shown && (includingInactive || part->activeSelf()))
            part->SetActive(true);
        else if (!shown && part->activeSelf())
            part->SetActive(false);
    }
}

void ProductCard::IsEndOfScroll()
{
    if (!EndOfScrollTemplate)
        return;
    // Drops the answers still under way for the old product; otherwise FillFromService would end
    // in IsNotEndOfScroll and turn the marker back into a card.
    ++_fill;
    isEndOfScroll = true;
    ShowParts(false, false);
    // A second call while the marker stands reuses it.
    if (!EndOfScrollObject.alive())
        EndOfScrollObject = engine::Instantiate(*EndOfScrollTemplate, node());
    EndOfScrollObject->SetActive(true);
}

void ProductCard::IsNotEndOfScroll()
{
    isEndOfScroll = false;
    // Without a marker the parts are left alone, so a label hidden on purpose stays hidden when a
    // fill ends here.
    if (engine::Node* marker = EndOfScrollObject.getIfAlive()) {
        marker->Destroy();
        EndOfScrollObject = {};
        ShowParts(true, true);
    }
}

void ProductCard::OnPointerClick(const engine::PointerEvent&)
{
    Open();
}

// The marker keeps the last product's data, so the flag is tested as well as the guid.
void ProductCard::Open()
{
    // A card still waiting for its product (a row just scrolled in) has no
    // page to open yet.
    if (isEndOfScroll || _productData.guid.value_or("").empty())
        return;
    BrowseHost& host = BrowseHost::Current();
    host.SetProductPageProduct(_productData);
    engine::Spawn(host.network().GetProductClickViewNotification(_productData.guid.value_or("")));
    host.ChangeContext("ProductPage");
}

} // namespace quorin
