#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Task.h"

#include <string>

namespace quorin {

// A purchase button: opens the retailer's page with the system and tells
// the service which link of which product was opened.
class ProductLink final : public engine::Component {
public:
    void Open();

    // The service confirmed a click: the product's guid and the link's,
    // for whoever watches from outside (the journeys' event stream).
    static engine::Event<std::string, std::string>& onClickRegistered();

    std::string url;
    std::string link_guid;
    std::string product_guid;

private:
    static engine::Task<void> ReportClick(std::string product, std::string link);
};

} // namespace quorin
