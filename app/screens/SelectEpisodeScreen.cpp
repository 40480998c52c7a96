#include "app/screens/SelectEpisodeScreen.h"

#include "app/browse/BrowseHost.h"
#include "app/browse/EpisodeItem.h"
#include "app/browse/SelectEpisodeAccess.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/screens/layout/RemotePicture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace quorin {
namespace {

using namespace layout;

// A still of the episode, 16:9, beside its texts.
constexpr float stillWidth = theme::Units(14);
constexpr float stillHeight = theme::Units(8);
constexpr float rowHeight = stillHeight + theme::Units(2);
constexpr engine::Padding listPadding { theme::safeMargin, theme::safeMargin, theme::Units(1),
    theme::bottomBarHeight + theme::Units(3) };

void BuildEpisodeItem(engine::Node& root)
{
    EpisodeItem* item = nullptr;
    // clang-format off
    BuildOn(root,
        Row().name("episode").fillWidth().height(rowHeight).padding(theme::Units(1)).spacing(theme::Units(2))
                .align(Align::Left).background(theme::raisedSurface)
                .with([&item](engine::Node& node) {
                    item = &node.AddComponent<EpisodeItem>();
                    node.AddComponent<engine::Button>().onClick.AddDesignListener(
                        [episode = engine::Handle<EpisodeItem>(*item)] { episode->Open(); });
                })(
            Picture().name("still").size(stillWidth, stillHeight),
            Column().name("texts").grow().fillHeight().spacing(theme::Units(0.5f))(
                Text("", theme::text::bodyBold).name("title").fillWidth().singleLine(),
                Text("", theme::text::captionSecondary).name("description").fillWidth())));
    // clang-format on
    item->title = *root.Find("texts/title")->GetComponent<engine::Text>();
    item->description = *root.Find("texts/description")->GetComponent<engine::Text>();
    const engine::Handle<RemotePicture> still(*root.Find("still")->GetComponent<RemotePicture>());
    item->image = [still](std::string url) {
        if (RemotePicture* picture = still.getIfAlive())
            picture->SetUrl(std::move(url));
    };
}

} // namespace

void BuildSelectEpisodeScreen(engine::Node& root)
{
    StretchToParent(root);
    engine::Node& background = root.AddChild("background");
    StretchToParent(background);
    background.AddComponent<engine::Image>().color = theme::background;

    auto& access = root.AddComponent<SelectEpisodeAccess>();
    access.episodeItemTemplate = BuildEpisodeItem;

    // clang-format off
    Build(root,
        Column().name("page").fill()(
            Row().name("top_bar").fillWidth().height(theme::iconButtonSize).padding(theme::Units(1), 0)
                    .spacing(theme::Units(1)).align(Align::Left)(
                IconButton(icons::Back).name("back_button").onClick([] { BrowseHost::Current().Back(); }),
                Text("", theme::text::heading).name("title").grow().singleLine().bind(access.serieNameObject)),
            ScrollList().name("episodes").fillWidth().grow().padding(listPadding).spacing(theme::listItemSpacing)
                .with([&access](engine::Node& node) { access.content = *node.Find("content"); })));
    // clang-format on
}

} // namespace quorin
