#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace quorin {

// The screen of a media without products: its picture behind, its title
// and text 112 as the message, and a button back to the search.
class NoProductsPageAccess final : public engine::Component {
public:
    static constexpr int noProductsText = 112;

    void Start() override;
    void setNoProductsText(std::string text);
    // The screen's button.
    void Continue();

    // Set by the screen design.
    std::function<void(std::string url)> backgroundImage;
    engine::Handle<engine::Text> message;

private:
    std::string _title;
};

} // namespace quorin
