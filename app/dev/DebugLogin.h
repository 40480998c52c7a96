#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/ui/InputField.h"

#include <string>
#include <string_view>

namespace quorin {

// The developer screen's unlock panel. The unlock level is kept in the
// preferences under "tl": 0 or absent locked, 1 unlocked, 2 unlocked with
// the log console shown at start-up.
class DebugLogin final : public engine::Component {
public:
    static constexpr std::string_view unlockKey { "tl" };
    static constexpr int unlockedLevel = 1;
    static constexpr int consoleLevel = 2;
    // The sentences of the token code's message.
    static constexpr std::string_view tokenSentence { "The push messaging token of this device is: " };
    static constexpr std::string_view noTokenSentence {
        "The push messaging token of this device could not be loaded."
    };

    engine::Handle<engine::Node> tunningPanel;
    engine::Handle<engine::Node> tunningLoginPanel;
    engine::Handle<engine::InputField> tunningPassword;
    engine::Handle<engine::Node> tunningWrongPassword;

    // The unlock button: the typed text against the codes, exactly.
    void trySubmitPassword();
    // Shows the code entry again, as after the level is forgotten.
    void Lock();

    // What the token code sends through the messaging link.
    static std::string TokenMessage(const std::string& token);

protected:
    void Awake() override;

private:
    void Unlock();
    void ShowPanels(bool unlocked);
};

} // namespace quorin
