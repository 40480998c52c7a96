#include "app/screens/SelectSeasonScreen.h"

#include "app/browse/BrowseHost.h"
#include "app/browse/SeasonItem.h"
#include "app/browse/SelectSeasonAccess.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace quorin {
namespace {

using namespace layout;

// Labels, by text ID.
constexpr int notAvailableText = 508;
constexpr int retryText = 509;

constexpr float rowHeight = theme::buttonHeight + theme::Units(1);
constexpr engine::Padding listPadding { theme::safeMargin, theme::safeMargin, theme::Units(1),
    theme::bottomBarHeight + theme::Units(3) };

} // namespace

void BuildSeasonItem(engine::Node& root)
{
    SeasonItem* item = nullptr;
    // clang-format off
    BuildOn(root,
        Row().name("season").fillWidth().height(rowHeight).padding(theme::Units(2), 0).spacing(theme::Units(1))
                .align(Align::Left).background(theme::raisedSurface)
                .with([&item](engine::Node& node) {
                    item = &node.AddComponent<SeasonItem>();
                    node.AddComponent<engine::Button>().onClick.AddDesignListener(
                        [season = engine::Handle<SeasonItem>(*item)] { season->OpenSelectEpisodePage(); });
                })(
            Text("", theme::text::bodyBold).name("name").grow(),
            Text(notAvailableText, theme::text::captionSecondary).name("not_available").hidden(),
            Text(retryText, theme::text::textButton).name("retry").hidden(),
            Icon(icons::Next, theme::iconSize).color(theme::textSecondary)));
    // clang-format on
    item->seasonName = *root.Find("name")->GetComponent<engine::Text>();
    item->notAvailableObject = *root.Find("not_available");
    item->retryObject = *root.Find("retry");
}

void BuildSelectSeasonScreen(engine::Node& root)
{
    StretchToParent(root);
    engine::Node& background = root.AddChild("background");
    StretchToParent(background);
    background.AddComponent<engine::Image>().color = theme::background;

    auto& access = root.AddComponent<SelectSeasonAccess>();
    access.seasonItemTemplate = BuildSeasonItem;

    // clang-format off
    Build(root,
        Column().name("page").fill()(
            Row().name("top_bar").fillWidth().height(theme::iconButtonSize).padding(theme::Units(1), 0)
                    .spacing(theme::Units(1)).align(Align::Left)(
                IconButton(icons::Back).name("back_button").onClick([] { BrowseHost::Current().Back(); }),
                Text("", theme::text::heading).name("title").grow().singleLine().bind(access.serieNameObject)),
            Stack().name("body").fillWidth().grow()(
                ScrollList().name("seasons").fill().padding(listPadding).spacing(theme::listItemSpacing)
                    .with([&access](engine::Node& node) { access.content = *node.Find("content"); }),
                Free().name("locker").fill().background(theme::background).bind(access.lockerUntilResultsReady))));
    // clang-format on
}

} // namespace quorin
