#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/RoutineRef.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>

namespace quorin {

// The short confirmation that a product became a favourite: it slides in
// from the top and goes by itself a few seconds later.
class FavouritePopUp final : public engine::Component {
public:
    // Seconds it stays; showing it again starts the count anew.
    static constexpr double hideAfterSeconds = 5;

    void Show();
    void Hide();
    bool isShown() const { return m_shown; }
    // The pop-up's own link to the favourites screen.
    void OpenFavourites();

    // Set by the design: the show and hide states with the triggers
    // "Display" and "Hide", the group that takes taps only while shown, and
    // what opening the favourites screen means.
    engine::Handle<engine::Animator> popUp;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    std::function<void()> openFavourites;

private:
    engine::Routine HideLater();
    void HideNow();
    void SetTakesTaps(bool takes);

    bool m_shown { false };
    engine::RoutineRef m_hide;
};

} // namespace quorin
