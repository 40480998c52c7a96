#pragma once

#include "engine/Component.h"

#include <string>

namespace quorin {

// Fills its node's text label with one numbered text in the current
// language, each time the label is shown.
class TextComponent : public engine::Component {
public:
    // Set for each label in the screen design.
    int TextID { -1 };

    void SetText(std::string TextContent);
    // Blanks the label and asks for its text again, as on being shown.
    void Reload();

protected:
    void OnEnable() override;

private:
    // Counts the requests; only the latest one's reply is shown, since an
    // earlier one (another text, the old language) may arrive after it.
    int m_request { 0 };
};

} // namespace quorin
