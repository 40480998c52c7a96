#pragma once

#include "app/base/Context.h"
#include "app/records/ProductData.h"

namespace quorin {

// Opened as an overlay above the current screen, never made current; the
// context holds the product the overlay shows.
class ProductPage final : public Context {
public:
    ProductPage()
        : Context("UI/ProductPage")
    {
    }

    // Written by the product cards, read by the product page.
    DataSchemes::ProductData productData {};
};

} // namespace quorin
