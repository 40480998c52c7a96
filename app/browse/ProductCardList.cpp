/*
 * Turns products into card nodes under one parent and keeps their records beside them. Fill stores
 * the products and the media, starts the title request and makes the cards; Clear and Remove take
 * away nodes and records together. Fill replaces the records but only adds nodes, so a row that is
 * filled again needs Clear first. A destroyed card can still be listed among the children, so
 * Remove and CardCount pass over those with destroyPending set.
 */
#include "app/browse/ProductCardList.h"

#include "app/api/NetworkController.h"
#include "app/browse/BrowseHost.h"
#include "app/browse/ProductCard.h"

#include "engine/Spawn.h"

#include <algorithm>
#include <variant>

namespace quorin {

void ProductCardList::Fill(std::vector<DataSchemes::ProductData> productDataList,
    DataSchemes::BaseMediaData mediaData, engine::Vec2 imageSize)
{
    // An empty list returns before anything is stored: earlier cards, records and media stay as
    // they were, only hidden.
    if (productDataList.empty()) {
        node().SetActive(false);
        return;
    }
    node().SetActive(true);
    _productDataList = std::move(productDataList);
    _genericMediaData = std::move(mediaData);
    SetTitle();
    const engine::Template& cardTemplate
        = isFavouriteProductCardList ? productCardFavouritesTemplate : productCardTemplate;
    engine::Node& parent = CardsParent();
    for (const DataSchemes::ProductData& product : _productDataList) {
        engine::Node& cardNode = engine::Instantiate(cardTemplate, parent);
        if (ProductCard* card = cardNode.GetComponent<ProductCard>())
            card->Fill(product, imageSize, -1);
    }
}

engine::Node& ProductCardList::CardsParent()
{
    // Without a live content node the cards hang directly under the row's own node.
    return content.alive() ? content.get() : node();
}

void ProductCardList::Clear()
{
    // Every child goes, whether or not it carries a ProductCard.
    for (engine::Node* card : CardsParent().children())
        card->Destroy();
    _productDataList.clear();
}

bool ProductCardList::Remove(const std::string& productGuid)
{
    bool removed = false;
    for (engine::Node* cardNode : CardsParent().children()) {
        const ProductCard* card = cardNode->GetComponent<ProductCard>();
        // A missing guid compares as "". A card already on its way out does not match, so a second
        // Remove of the same guid returns false.
        if (card && !cardNode->destroyPending() && card->productData().guid.value_or("") == productGuid) {
            cardNode->Destroy();
            removed = true;
        }
    }
    // Records are erased even when no card matched; the result speaks for the cards alone.
    std::erase_if(_productDataList, [&productGuid](const DataSchemes::ProductData& product) {
        return product.guid.value_or("") == productGuid;
    });
    return removed;
}

int ProductCardList::CardCount() const
{
    const engine::Node& parent = content.alive() ? content.get() : node();
    int count = 0;
    for (const engine::Node* cardNode : parent.children())
        if (cardNode->GetComponent<ProductCard>() && !cardNode->destroyPending())
            ++count;
    return count;
}

void ProductCardList::SetTitle()
{
    if (std::holds_alternative<std::monostate>(_genericMediaData))
        return;
    engine::Spawn(AskTitle(engine::Handle<ProductCardList>(*this), _genericMediaData));
}

engine::Task<void> ProductCardList::AskTitle(engine::Handle<ProductCardList> list, DataSchemes::BaseMediaData media)
{
    auto request = BrowseHost::Current().network().GetMediaTitle(std::move(media));
    std::string title = co_await std::move(request);
    // The row or its label may have gone while the title was on its way, so both are looked up
    // again after the wait.
    if (ProductCardList* alive = list.getIfAlive())
        if (engine::Text* label = alive->listTitle.getIfAlive())
            label->text = std::move(title);
}

void ProductCardList::OpenCataloguePage()
{
    BrowseHost& host = BrowseHost::Current();
    engine::Spawn(host.SetCatalogueMedia(_genericMediaData));
    host.ChangeContext("Catalogue");
}

void ProductCardList::OpenFavouritesPage()
{
    BrowseHost::Current().ChangeContext("Favourites");
}

} // namespace quorin
