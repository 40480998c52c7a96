#pragma once

#include "app/records/BaseMediaData.h"
#include "app/records/ProductData.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/Template.h"
#include "engine/Vec2.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace quorin {

// A titled row of product cards: the products of one media (its title as
// the heading) or a page of favourites.
class ProductCardList final : public engine::Component {
public:
    // Appends a card per product; an empty list hides the row.
    void Fill(std::vector<DataSchemes::ProductData> productDataList, DataSchemes::BaseMediaData mediaData,
        engine::Vec2 imageSize);
    // Takes every card away; the next Fill starts the row again.
    void Clear();
    // Takes the product's card away; whether there was one.
    bool Remove(const std::string& productGuid);
    int CardCount() const;
    // Started, not awaited; nothing without a media.
    void SetTitle();
    void OpenCataloguePage();
    void OpenFavouritesPage();

    // Set by the screen design.
    engine::Handle<engine::Text> listTitle;
    engine::Handle<engine::Node> content;
    engine::Template productCardTemplate;
    engine::Template productCardFavouritesTemplate;
    bool isFavouriteProductCardList { false };

    const std::vector<DataSchemes::ProductData>& products() const { return _productDataList; }

private:
    engine::Node& CardsParent();
    static engine::Task<void> AskTitle(engine::Handle<ProductCardList> list, DataSchemes::BaseMediaData media);

    std::vector<DataSchemes::ProductData> _productDataList;
    DataSchemes::BaseMediaData _genericMediaData {};
};

} // namespace quorin
