#pragma once

#include "app/browse/ProductCard.h"
#include "app/records/ProductData.h"

#include "engine/Component.h"
#include "engine/Handle.h"

#include <vector>

namespace quorin {

// One row of the catalogue: two product cards side by side; the right one
// is hidden when the row holds a single product.
class CatalogueRow final : public engine::Component {
public:
    void Fill(const std::vector<DataSchemes::ProductData>& products);
    void FillLeft(const DataSchemes::ProductData& product);
    void FillRight(const DataSchemes::ProductData& product);

    // Set by the row's template; a layout may have no right card.
    engine::Handle<ProductCard> leftCard;
    engine::Handle<ProductCard> rightCard;
};

} // namespace quorin
