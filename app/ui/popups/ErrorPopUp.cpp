/*
 * Fills the labels and picture of two pop-ups and starts or ends their display. An error passes
 * through ErrorsAnalyzer first: the title is set at once, the coroutine waits for the text, and
 * the description, picture and display follow when it arrives. DisplaySmallWithMessage has its
 * text already and skips that wait. Small displays end through a call in m_scheduled, which Update
 * runs when due; big ones stay until HideBig.
 */
#include "app/ui/popups/ErrorPopUp.h"

#include "app/ui/popups/ErrorsAnalyzer.h"

#include "engine/Log.h"

#include <cmath>
#include <sstream>

namespace quorin {
namespace {

constexpr const char* displayTrigger = "Display";
constexpr const char* hideTrigger = "Hide";

std::string CodeText(double code)
{
    // Whole codes print without decimals, so 503.0 gives "503"; the bound keeps the cast within
    // long long. Others, such as 2.5, infinity or NaN, go through the stream.
    if (std::trunc(code) == code && std::abs(code) < 1e15)
        return std::to_string(static_cast<long long>(code));
    std::ostringstream written;
    written << code;
    return written.str();
}

void LogCaught(const char* form, double code, const std::string& message)
{
    engine::LogError(std::string(form) + " This is a catched error <b><color=red>" + CodeText(code)
        + "</color></b> " + message);
}

void SetText(engine::Handle<engine::Text>& label, std::string text)
{
    if (engine::Text* shown = label.getIfAlive())
        shown->text = std::move(text);
}

} // namespace

std::string ErrorPopUp::Description(double code, const std::string& text)
{
    return "<b>" + CodeText(code) + "</b>: " + text;
}

engine::Task<void> ErrorPopUp::DisplaySmall(double code, std::string message)
{
    // The pop-up may be destroyed during the co_await, so afterwards it is reached through this
    // handle and not through the this pointer.
    const engine::Handle<ErrorPopUp> self(*this);
    LogCaught("SMALL", code, message);
    SetText(smallTitle, std::string(title));
    // The text and picture are chosen by the truncated code, while Description prints the full
    // one: 404.5 is treated as 404 but shown with its decimals.
    const int whole = static_cast<int>(code);
    const std::string text = co_await ErrorsAnalyzer::GetErrorMessage(whole, message);
    ErrorPopUp* view = self.getIfAlive();
    if (!view)
        co_return;
    SetText(view->smallDescrition, Description(code, text));
    if (ErrorPictureSlot* icon = view->smallIcon.getIfAlive())
        icon->Show(ErrorsAnalyzer::GetErrorTexture(whole));
    view->ShowSmall();
}

engine::Task<void> ErrorPopUp::DisplayBig(double code, std::string message)
{
    const engine::Handle<ErrorPopUp> self(*this);
    LogCaught("BIG", code, message);
    SetText(bigTitle, std::string(title));
    const std::string text = co_await ErrorsAnalyzer::GetErrorMessage(static_cast<int>(code), message);
    ErrorPopUp* view = self.getIfAlive();
    if (!view)
        co_return;
    SetText(view->bigDescrition, Description(code, text));
    view->ShowBig();
}

void ErrorPopUp::DisplaySmallWithMessage(std::string titleText, std::string message, int textureCode)
{
    SetText(smallTitle, "<b>" + titleText + "</b>");
    SetText(smallDescrition, std::move(message));
    if (ErrorPictureSlot* icon = smallIcon.getIfAlive())
        icon->Show(ErrorsAnalyzer::GetErrorTexture(textureCode));
    ShowSmall();
}

void ErrorPopUp::ShowSmall()
{
    if (engine::Animator* animator = popUp.getIfAlive()) {
        animator->ResetTrigger(hideTrigger);
        animator->SetTrigger(displayTrigger);
    }
    m_scheduled.Schedule(hideSeconds, [this] { HideSmall(); });
}

void ErrorPopUp::HideSmall()
{
    // Drops the timed hide, so closing by hand leaves no later call behind.
    m_scheduled.CancelAll();
    if (engine::Animator* animator = popUp.getIfAlive()) {
        animator->ResetTrigger(displayTrigger);
        animator->SetTrigger(hideTrigger);
    }
}

void ErrorPopUp::ShowBig()
{
    if (engine::Node* big = bigPopUp.getIfAlive())
        big->SetActive(true);
}

void ErrorPopUp::HideBig()
{
    if (engine::Node* big = bigPopUp.getIfAlive())
        big->SetActive(false);
}

} // namespace quorin
