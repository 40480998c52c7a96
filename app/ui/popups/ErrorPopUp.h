#pragma once

#include "app/ui/popups/ErrorPictureSlot.h"
#include "app/ui/popups/ScheduledCalls.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

#include <string>

namespace quorin {

// The error pop-up in its two forms: the small one slides in with a picture
// and hides itself after a while; the big one is a modal without picture
// that stays until it is closed.
class ErrorPopUp final : public engine::Component {
public:
    // The small pop-up hides itself this long after each display.
    static constexpr double hideSeconds = 5;
    // The same in every language.
    static constexpr std::string_view title = "<b>¡Ups!</b>";

    // Show the error once its text is known; an error whose text cannot be
    // had shows nothing.
    engine::Task<void> DisplaySmall(double code, std::string message);
    engine::Task<void> DisplayBig(double code, std::string message);
    // A message of the app's own (a welcome), with the picture of its code.
    void DisplaySmallWithMessage(std::string title, std::string message, int textureCode);

    void ShowSmall();
    void HideSmall();
    void ShowBig();
    void HideBig();

    // "<b>503</b>: text": the code without decimals when it is whole.
    static std::string Description(double code, const std::string& text);

    // Set by the design: the small pop-up's animator (triggers "Display"
    // and "Hide"), its labels and picture; the big pop-up's node and labels.
    engine::Handle<engine::Animator> popUp;
    engine::Handle<engine::Text> smallTitle;
    engine::Handle<engine::Text> smallDescrition;
    engine::Handle<ErrorPictureSlot> smallIcon;
    engine::Handle<engine::Node> bigPopUp;
    engine::Handle<engine::Text> bigTitle;
    engine::Handle<engine::Text> bigDescrition;

protected:
    void Update() override { m_scheduled.RunDue(); }

private:
    ScheduledCalls m_scheduled;
};

} // namespace quorin
