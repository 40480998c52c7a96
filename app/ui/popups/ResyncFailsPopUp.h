#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Vec2.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Tween.h"

#include <string_view>

namespace quorin {

class SearchAccess;

// The pop-up of a recognition that found nothing: a normal search from the
// search screen, or a resync of the open timeline (isSpecificSearch). Its
// controls close it, listen again, or open the search screen; they reach
// the screens they act on through the search engine and the buttons the
// timeline names.
class ResyncFailsPopUp final : public engine::Component {
public:
    // The timeline's buttons this pop-up presses.
    static constexpr std::string_view abortResyncButton = "mask_abort_resync";
    static constexpr std::string_view resyncButton = "resync_button";
    // Seconds for the pop-up to slide in or out.
    static constexpr double slideSeconds = 0.3;
    // Seconds the search screen is given to open before it listens.
    static constexpr double searchDelaySeconds = 0.1;

    void Show(bool isSpecificSearch);
    // Closes it and takes the failed search's view away.
    void Hide();
    void Retry();
    void OpenSearch();
    void StartGeneralSearch();

    bool isShown() const { return m_shown; }

    // Set by the design.
    engine::Handle<engine::CanvasGroup> canvasGroup;
    bool isSpecificSearch { false };
    // The pop-up slides between these two places.
    engine::Vec2 shownPosition {};
    engine::Vec2 hiddenPosition {};

private:
    void SetVisible(bool visible);
    engine::Routine ListenOnceTheScreenIsOpen();
    // Presses the named button of a loaded screen as a tap would.
    static void Press(std::string_view buttonName);
    // The search screen the search engine's results go to, while it lives.
    static SearchAccess* SearchScreen();

    bool m_shown { false };
    engine::TweenRef m_slide;
};

} // namespace quorin
