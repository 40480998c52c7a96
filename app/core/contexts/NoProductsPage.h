#pragma once

#include "app/base/Context.h"

#include <string>

namespace quorin {

// Shown when a media has no products; the lists that find none fill it.
class NoProductsPage final : public Context {
public:
    NoProductsPage()
        : Context("UI/NoProductsPage")
    {
    }

    std::string title;
    std::string imageUrl;
};

} // namespace quorin
