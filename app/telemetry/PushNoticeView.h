#pragma once

#include "app/telemetry/NotificationManager.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "engine/Vec2.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"

namespace quorin {

// A push message received while the app is open, as a small banner that
// slides in from the top over whatever screen shows, stays a few seconds
// and goes when tapped. A message arriving meanwhile replaces the shown one.
class PushNoticeView final : public engine::Component {
public:
    static constexpr double slideSeconds = 0.3;
    static constexpr double shownSeconds = 6.0;

    void Show(const PushNotice& notice);
    void Hide();
    bool isShown() const { return m_shown; }

    // Set by the design.
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::Text> title;
    engine::Handle<engine::Text> text;
    engine::Vec2 shownPosition {};
    engine::Vec2 hiddenPosition {};

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetVisible(bool visible);
    engine::Routine HideLater();

    bool m_shown { false };
    engine::Subscription m_notices;
    engine::TweenRef m_slide;
};

} // namespace quorin
