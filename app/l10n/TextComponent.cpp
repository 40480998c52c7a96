/*
 * Shows a numbered text in the label on the same node: enabling blanks it, asks TranslationManager
 * for TextID and fills it when the reply comes.
 */
#include "app/l10n/TextComponent.h"

#include "app/l10n/TranslationManager.h"

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

namespace quorin {

void TextComponent::OnEnable()
{
    Reload();
}

void TextComponent::Reload()
{
    SetText("");
    // The text may arrive after this label is gone.
    engine::Handle<TextComponent> self(*this);
    // Taken before GetText, which may call back before it returns.
    const int request = ++m_request;
    TranslationManager::GetText(TextID, [self, request](std::string text) {
        TextComponent* alive = self.getIfAlive();
        if (alive && alive->m_request == request)
            alive->SetText(std::move(text));
    });
}

void TextComponent::SetText(std::string TextContent)
{
    if (engine::Text* label = node().GetComponent<engine::Text>())
        label->text = std::move(TextContent);
}

} // namespace quorin
