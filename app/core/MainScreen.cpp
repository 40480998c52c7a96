#include "app/core/MainScreen.h"

#include "app/base/ChangeContextSubject.h"
#include "app/core/QuorinManagerAccess.h"
#include "app/screens/MediaCardTemplate.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/SearchEngineDesign.h"
#include "app/telemetry/GoogleAnalytics.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"
#include "app/telemetry/GoogleAnalyticsBlackboard.h"

namespace quorin {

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

    engine::Node& console = root.AddChild("debugConsole");
    StretchToParent(console);
    console.SetActive(false);
    access.debugConsole = console;
}

} // namespace quorin
