#pragma once

#include "app/browse/FavouriteButton.h"
#include "app/records/BrandData.h"
#include "app/records/ProductData.h"
#include "app/records/PurchaseLinkData.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/Template.h"
#include "engine/Texture.h"
#include "engine/Vec2.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <memory>
#include <optional>
#include <vector>

namespace quorin {

// The tile of one product in every product list: picture, name, brand,
// the price of its first purchase link, the favourite heart and the marker
// of a similar product. A tap opens the product page. Recycling lists
// refill one card for product after product, and a card can stand as the
// end-of-list marker instead.
class ProductCard final : public engine::Component, public engine::PointerClickHandler {
public:
    // Started, not awaited. A zero `imageSize` keeps the template's sizes;
    // `similarity` 0 shows the similar-product marker, any other value
    // hides it. A failed request ends the fill quietly and keeps what was
    // set so far.
    void Fill(DataSchemes::ProductData productData, engine::Vec2 imageSize, int similarity);
    void Modify(DataSchemes::ProductData productData) { Fill(std::move(productData), {}, -1); }
    void SetSimilarity(int similarity);
    void CheckFavourite();
    void LoadImage();
    void FillImage(std::shared_ptr<const engine::Texture> image);
    void SetPrice();
    void IsEndOfScroll();
    void IsNotEndOfScroll();
    void Clear() { }

    void OnPointerClick(const engine::PointerEvent& event) override;
    // What a tap does.
    void Open();

    const DataSchemes::ProductData& productData() const { return _productData; }
    const DataSchemes::BrandData& brandData() const { return _brandData; }
    const std::vector<DataSchemes::PurchaseLinkData>& purchaseLinks() const { return _purchaseLinks; }

    // Set by the template.
    engine::Handle<engine::RawImage> productImage;
    // Shown over the picture until it arrives.
    engine::Handle<engine::Node> imageSkeleton;
    engine::Handle<engine::Text> productName;
    engine::Handle<engine::Text> brandName;
    engine::Handle<engine::Text> mediaName;
    engine::Handle<engine::Text> price;
    engine::Handle<FavouriteButton> favouriteButton;
    engine::Handle<engine::Node> similarityObject;
    // What the card shows while it stands as the end of the list; nothing
    // changes without one.
    std::optional<engine::Template> EndOfScrollTemplate;
    engine::Handle<engine::Node> EndOfScrollObject;

    bool isEndOfScroll { false };
    // The playback second of the product when a timeline shows the card.
    float time { -1 };

private:
    static engine::Task<void> FillFromService(
        engine::Handle<ProductCard> card, DataSchemes::ProductData productData, int similarity);
    // Nodes below the card, which the end marker hides and brings back.
    void ShowParts(bool shown, bool includingInactive);

    DataSchemes::ProductData _productData {};
    DataSchemes::BrandData _brandData {};
    std::vector<DataSchemes::PurchaseLinkData> _purchaseLinks;
    // Counts the fills, so a late answer for a product the card no longer
    // shows is dropped.
    int _fill { 0 };
};

} // namespace quorin
