/*
 * Shares a product's address in two steps that both rest on text from TranslationManager. Awake
 * fetches it as the subject, which creates the request and makes the button ready; Tap fetches it
 * again as the message and shares. ProductPageAccess supplies productUrl.
 */
#include "app/browse/ShareProductButton.h"

#include "app/base/Services.h"
#include "app/l10n/TranslationManager.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"

#include "engine/Log.h"

namespace quorin {

void ShareProductButton::Awake()
{
    const engine::Handle<ShareProductButton> self(*this);
    TranslationManager::GetText(shareText, [self](std::string text) {
        if (ShareProductButton* button = self.getIfAlive())
            button->setSubject(std::move(text));
    });
}

void ShareProductButton::Tap()
{
    if (!ready() || productUrl.empty())
        return;
    const engine::Handle<ShareProductButton> self(*this);
    TranslationManager::GetText(shareText, [self](std::string text) {
        if (ShareProductButton* button = self.getIfAlive())
            button->setText(std::move(text));
    });
}

void ShareProductButton::setSubject(std::string subject)
{
    engine::LogInfo("Subject: " + subject);
    // Starts a fresh request with an empty message, which setText fills in.
    _shareRequest = platform::ShareRequest { subject + "\n", {} };
}

void ShareProductButton::setText(std::string text)
{
    engine::LogInfo("Text: " + text);
    // setText can be called without Tap, so it checks for the request itself.
    if (!_shareRequest)
        return;
    // The message is replaced at each tap, not added to: the text, a line break, then the address.
    _shareRequest->text = text + "\n" + productUrl;
    Services::Current().systemServices->Share(*_shareRequest);
    GoogleAnalyticsAccess::trackEvent(GoogleAnalyticsEvent::actionType::ACTION_PROD_SHARED);
    if (engine::Text* label = sharedUrl.getIfAlive())
        label->text = productUrl;
    if (engine::Node* panel = sharePanel.getIfAlive())
        panel->SetActive(true);
}

void ShareProductButton::CopyLink()
{
    Services::Current().systemServices->SetClipboardText(productUrl);
    ClosePanel();
}

void ShareProductButton::ClosePanel()
{
    if (engine::Node* panel = sharePanel.getIfAlive())
        panel->SetActive(false);
}

} // namespace quorin
