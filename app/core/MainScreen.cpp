#include "app/core/MainScreen.h"

#include "app/base/ChangeContextSubject.h"
#include "app/core/QuorinManagerAccess.h"
#include "app/dev/LogConsoleView.h"
#include "app/screens/MediaCardTemplate.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/SearchEngineDesign.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/telemetry/GoogleAnalytics.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"
#include "app/telemetry/GoogleAnalyticsBlackboard.h"
#include "app/telemetry/NotificationManager.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace quorin {

namespace {

using namespace layout;

// Above the bottom bar and the pop-ups, at the top of the screen, so that
// what the app says is seen while using it; it lets every tap through.
void BuildLogConsole(engine::Node& root, QuorinManagerAccess& access)
{
    engine::Node& console = root.AddChild("debugConsole");
    StretchToParent(console);
    console.AddComponent<engine::Canvas>().sortingOrder = theme::foregroundSortingOrder + 1;
    auto& group = console.AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = group.interactable = false;
    auto& view = console.AddComponent<LogConsoleView>();
    // clang-format off
    Build(console, Column().name("console").fillWidth().alignSelf(Align::Top).padding(theme::Units(1))
            .background(theme::consoleBackground)(
        Text(std::string(), theme::text::consoleLine).name("console_lines").fillWidth().bind(view.lines)));
    // clang-format on
    console.SetActive(false);
    access.debugConsole = console;
}

} // namespace

void BuildMainScreen(engine::Node& root)
{
    StretchToParent(root);
    engine::Node& manager = root.AddChild("manager");
    auto& access = manager.AddComponent<QuorinManagerAccess>();
    access.changeContextSubject = manager.AddComponent<ChangeContextSubject>();
    access.mediaCardTemplate = BuildMediaCard;

    SearchEngineDesign::Build(root);

    engine::Node& analytics = root.AddChild("analytics");
    analytics.AddComponent<GoogleAnalyticsBlackboard>();
    analytics.AddComponent<GoogleAnalytics>();
    analytics.AddComponent<GoogleAnalyticsAccess>();

    root.AddChild("notifications").AddComponent<NotificationManager>();

    BuildLogConsole(root, access);
}

} // namespace quorin
