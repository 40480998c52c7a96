#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

#include "platform/SystemServices.h"

#include <optional>
#include <string>

namespace quorin {

// The share button: hands the product's address to the system's share
// sheet and opens our own small panel with the address and "copy link".
// It waits for its text: until text 153 has arrived a tap does nothing.
class ShareProductButton final : public engine::Component {
public:
    static constexpr int shareText = 153;

    void Awake() override;
    // What a tap on the button does.
    void Tap();

    void setSubject(std::string subject);
    void setText(std::string text);
    // The panel's "copy link": the address onto the clipboard.
    void CopyLink();
    void ClosePanel();

    bool ready() const { return _shareRequest.has_value(); }

    std::string productUrl;
    // Set by the screen design: our panel and the label that shows the
    // address in it.
    engine::Handle<engine::Node> sharePanel;
    engine::Handle<engine::Text> sharedUrl;

private:
    std::optional<platform::ShareRequest> _shareRequest;
};

} // namespace quorin
