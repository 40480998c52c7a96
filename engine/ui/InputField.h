#pragma once

#include "engine/DesignEvent.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/input/Key.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace engine {

// A one-line text entry. Pressing it focuses it (the input router then
// sends it typed and pasted text and editing keys); pressing elsewhere or
// Return ends the edit. `textComponent` shows the text (as plain text, so
// typed markup shows as typed), masked for passwords; `placeholder` shows
// while it is empty.
class InputField : public Selectable, public PointerDownHandler {
public:
    enum class ContentType { Standard, Password, IntegerNumber, DecimalNumber, EmailAddress };

    DesignEvent<const std::string&> onValueChanged;
    DesignEvent<const std::string&> onEndEdit;
    DesignEvent<> onSelect;
    Handle<Text> textComponent;
    Handle<Node> placeholder;
    ContentType contentType { ContentType::Standard };
    // In characters; 0 for no limit.
    std::size_t characterLimit { 0 };

    const std::string& text() const { return m_text; }
    void SetText(std::string_view text) { Replace(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Replace(text, false); }
    // What the label shows: the text, or one '*' per character of a password.
    std::string displayText() const;

    bool isFocused() const { return m_focused; }
    // A byte offset into text(), always on a character boundary.
    std::size_t caretPosition() const { return m_caret; }
    void SetCaretPosition(std::size_t offset);

    void ActivateInputField();
    void DeactivateInputField();

    // Typed or pasted text, at the caret; what the content type does not
    // accept and what goes past the limit is left out.
    void InsertText(std::string_view utf8);
    void HandleKey(Key key);

    void OnPointerDown(const PointerEvent& event) override;

protected:
    void OnEnable() override { RefreshLabel(); }
    void OnDisable() override { DeactivateInputField(); }

private:
    friend class InputRouter;

    void OnFocusGained();
    void OnFocusLost();
    void Replace(std::string_view text, bool notify);
    void Changed(bool notify);
    bool Accepts(std::string_view character, std::size_t at) const;
    void RefreshLabel();

    std::string m_text;
    std::size_t m_caret { 0 };
    bool m_focused { false };
};

} // namespace engine
