/*
 * Edits UTF-8 text with a caret that is a byte offset and must stay on a character boundary.
 * InsertText puts each character through the limit and Accepts, while Replace, which serves the
 * setters, sanitizes and cuts to the limit without asking Accepts. Both end in Changed, which
 * refreshes the label before it raises the event, so listeners see a label that matches the text.
 * Focus is requested from the input router when there is one; otherwise the focus callbacks are
 * called directly.
 */
#include "engine/ui/InputField.h"

#include "engine/Node.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

bool IsDigit(std::string_view c)
{
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

} // namespace

std::string InputField::displayText() const
{
    if (contentType != ContentType::Password)
        return m_text;
    return std::string(Utf8::CodePointCount(m_text), '*');
}

void InputField::SetCaretPosition(std::size_t offset)
{
    // The end is handled apart because the step below goes one boundary forward and then one back.
    // In "aé", where the second letter takes bytes 1 and 2, offset 2 goes to 3 and back to 1.
    if (offset >= m_text.size()) {
        m_caret = m_text.size();
        return;
    }
    // Onto the boundary at or before the offset.
    m_caret = Utf8::PreviousBoundary(m_text, Utf8::NextBoundary(m_text, offset));
}

void InputField::ActivateInputField()
{
    // Without a router, a field that already has focus is left alone, so its caret does not jump
    // to the end and onSelect is not raised again.
    if (InputRouter* router = InputRouter::TryCurrent())
        router->Focus(this);
    else if (!m_focused)
        OnFocusGained();
}

void InputField::DeactivateInputField()
{
    InputRouter* router = InputRouter::TryCurrent();
    // Clears the router's focus only if this field holds it. OnDisable also comes through here,
    // and must not take the focus from another field.
    if (router && router->focused() == this)
        router->Focus(nullptr);
    else if (m_focused)
        OnFocusLost();
}

void InputField::OnFocusGained()
{
    m_focused = true;
    m_caret = m_text.size();
    onSelect.Invoke();
}

void InputField::OnFocusLost()
{
    // Cleared before the event, so a listener of onEndEdit sees the field as no longer focused.
    m_focused = false;
    onEndEdit.Invoke(m_text);
}

void InputField::OnPointerDown(const PointerEvent&)
{
    if (IsInteractable())
        ActivateInputField();
}

bool InputField::Accepts(std::string_view c, std::size_t at) const
{
    // One line: no control characters of any kind.
    if (c.size() == 1 && (static_cast<unsigned char>(c[0]) < 0x20 || c[0] == 0x7F))
        return false;
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password:
        return true;
    case ContentType::IntegerNumber:
        return IsDigit(c) || (c == "-" && at == 0 && m_text.find('-') == std::string::npos);
    case ContentType::DecimalNumber:
        if (IsDigit(c) || (c == "-" && at == 0 && m_text.find('-') == std::string::npos))
            return true;
        // One separator in the whole text, whichever it is: "1.5" takes neither another point nor
        // a comma.
        return (c == "." || c == ",") && m_text.find_first_of(".,") == std::string::npos;
    case ContentType::EmailAddress:
        return c != " ";
    }
    return false;
}

void InputField::InsertText(std::string_view utf8)
{
    if (!IsInteractable())
        return;
    const std::string clean = Utf8::Sanitized(utf8);
    bool changed = false;
    std::size_t offset = 0;
    while (offset < clean.size()) {
        const std::size_t next = Utf8::NextBoundary(clean, offset);
        const std::string_view character = std::string_view(clean).substr(offset, next - offset);
        offset = next;
        // Counted again for each character because the text grows as the loop runs: with a limit
        // of 5, pasting "1234" after "abc" adds only "12".
        if (characterLimit > 0 && Utf8::CodePointCount(m_text) >= characterLimit)
            break;
        // A refused character is skipped and the rest still goes in: "1a2" typed into an empty
        // integer field leaves "12".
        if (!Accepts(character, m_caret))
            continue;
        m_text.insert(m_caret, character);
        m_caret += character.size();
        changed = true;
    }
    // One event for the whole insertion, however many characters went in, and none if all were
    // refused.
    if (changed)
        Changed(true);
}

void InputField::HandleKey(Key key)
{
    if (!IsInteractable())
        return;
    switch (key) {
    case Key::Backspace:
        if (m_caret > 0) {
            // Removes the whole character before the caret, which may be several bytes.
            const std::size_t from = Utf8::PreviousBoundary(m_text, m_caret);
            m_text.erase(from, m_caret - from);
            m_caret = from;
            Changed(true);
        }
        break;
    case Key::Delete:
        if (m_caret < m_text.size()) {
            m_text.erase(m_caret, Utf8::NextBoundary(m_text, m_caret) - m_caret);
            Changed(true);
        }
        break;
    case Key::Left:
        m_caret = Utf8::PreviousBoundary(m_text, m_caret);
        break;
    case Key::Right:
        m_caret = Utf8::NextBoundary(m_text, m_caret);
        break;
    case Key::Home:
        m_caret = 0;
        break;
    case Key::End:
        m_caret = m_text.size();
        break;
    case Key::Return:
        DeactivateInputField();
        break;
    case Key::Back:
        break;
    }
}

void InputField::Replace(std::string_view text, bool notify)
{
    std::string clean = Utf8::Sanitized(text);
    if (characterLimit > 0)
        clean = std::string(Utf8::Prefix(clean, characterLimit));
    // Setting the same text again raises no event and leaves the caret where it is.
    if (clean == m_text)
        return;
    m_text = std::move(clean);
    m_caret = m_text.size();
    Changed(notify);
}

void InputField::Changed(bool notify)
{
    RefreshLabel();
    if (notify)
        onValueChanged.Invoke(m_text);
}

void InputField::RefreshLabel()
{
    if (Text* label = textComponent.getIfAlive()) {
        label->richText = false;
        label->text = displayText();
    }
    if (Node* hint = placeholder.getIfAlive())
        hint->SetActive(m_text.empty());
}

} // namespace engine
