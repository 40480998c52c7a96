#pragma once

#include "engine/Component.h"

#include <string>

namespace quorin {

// A purchase button: opens the retailer's page with the system and tells
// the service which link of which product was opened.
class ProductLink final : public engine::Component {
public:
    void Open();

    std::string url;
    std::string link_guid;
    std::string product_guid;
};

} // namespace quorin
