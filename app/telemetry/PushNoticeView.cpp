/*
 * Shows push notices as a banner. Start listens to NotificationManager::onNotice, Show fills in
 * the texts, and a routine hides the banner again. Showing and hiding both go through SetVisible,
 * which keeps the flag, the canvas group and the slide in step.
 */
#include "app/telemetry/PushNoticeView.h"

#include "engine/Node.h"
#include "engine/WaitSeconds.h"

namespace quorin {

void PushNoticeView::Start()
{
    engine::Handle<PushNoticeView> self(*this);
    m_notices = NotificationManager::onNotice.Add([self](const PushNotice& notice) {
        if (PushNoticeView* view = self.getIfAlive())
            view->Show(notice);
    });
}

void PushNoticeView::OnDestroy()
{
    NotificationManager::onNotice.Remove(m_notices);
}

void PushNoticeView::Show(const PushNotice& notice)
{
    if (engine::Text* label = title.getIfAlive())
        label->text = notice.title;
    if (engine::Text* label = text.getIfAlive())
        label->text = notice.text;
    SetVisible(true);
    // Ends the countdown of the notice shown before. With notices at 0 s and 4 s, the second stays
    // until 10 s instead of vanishing at 6 s.
    StopAllRoutines();
    StartRoutine(HideLater());
}

void PushNoticeView::Hide()
{
    StopAllRoutines();
    SetVisible(false);
}

engine::Routine PushNoticeView::HideLater()
{
    co_await engine::WaitSeconds { shownSeconds };
    // Not Hide(), which would stop the very routine this runs in.
    SetVisible(false);
}

void PushNoticeView::SetVisible(bool visible)
{
    m_shown = visible;
    if (engine::CanvasGroup* group = canvasGroup.getIfAlive()) {
        group->alpha = visible ? 1.0f : 0.0f;
        group->blocksRaycasts = visible;
        group->interactable = visible;
    }
    // A slide still under way would pull the node towards the other position.
    m_slide.Kill();
    m_slide = engine::Tween::Move(
        node(), visible ? shownPosition : hiddenPosition, slideSeconds, engine::Ease::OutQuad);
}

} // namespace quorin
