#include "app/screens/SearchScreen.h"

#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/search/AudioSearchController.h"
#include "app/search/SearchAccess.h"
#include "app/search/SearchSubcontexts.h"

#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"

namespace quorin {
namespace {

constexpr float listenButtonSize = 20 * theme::grid;
constexpr float resultsTop = 12 * theme::grid;

engine::Node& AddView(engine::Node& root, const std::string& name)
{
    engine::Node& view = root.AddChild(name);
    quorin::StretchToParent(view);
    return view;
}

void BuildHome(engine::Node& home, SearchAccess& access)
{
    engine::Node& button = home.AddChild("listenButton");
    button.rect().size = { listenButtonSize, listenButtonSize };
    auto& circle = button.AddComponent<engine::Image>();
    circle.shape = engine::Image::Shape::Ellipse;
    circle.color = theme::accent;
    const engine::Handle<SearchAccess> screen(access);
    button.AddComponent<engine::Button>().onClick.AddDesignListener([screen] { screen->StartAudioSearch(); });
}

void BuildAudioSearch(engine::Node& view, SearchAccess& access)
{
    engine::Node& results = view.AddChild("results");
    results.rect().anchorMin = { 0, 1 };
    results.rect().anchorMax = { 1, 1 };
    results.rect().pivot = { 0.5f, 1 };
    results.rect().position = { 0, -resultsTop };
    results.rect().size = { -2 * theme::safeMargin, theme::posterHeight + 5 * theme::grid };
    results.AddComponent<engine::HorizontalLayout>().spacing = theme::listItemSpacing;
    access.audioResultsContainer = results;

    engine::Node& close = view.AddChild("closeButton");
    close.rect().anchorMin = close.rect().anchorMax = { 0.5f, 0 };
    close.rect().pivot = { 0.5f, 0 };
    close.rect().position = { 0, theme::bottomBarHeight };
    close.rect().size = { theme::canvasWidth - 2 * theme::safeMargin, theme::buttonHeight };
    close.AddComponent<engine::Image>().color = theme::raisedSurface;
    const engine::Handle<SearchAccess> screen(access);
    close.AddComponent<engine::Button>().onClick.AddDesignListener([screen] { screen->CloseSubContext(); });
}

} // namespace

void BuildSearchScreen(engine::Node& root)
{
    quorin::StretchToParent(root);
    engine::Node& background = root.AddChild("background");
    quorin::StretchToParent(background);
    background.AddComponent<engine::Image>().color = theme::background;

    auto& access = root.AddComponent<SearchAccess>();
    access.audioSearchController = root.AddComponent<AudioSearchController>();

    engine::Node& home = AddView(root, "home");
    BuildHome(home, access);
    access.searchHomeSubcontext = home;

    engine::Node& audioSearch = AddView(root, "audioSearch");
    BuildAudioSearch(audioSearch, access);
    audioSearch.SetActive(false);
    access.audioSearchResults = audioSearch;

    auto& subcontexts = root.AddComponent<SearchSubcontexts>();
    subcontexts.subcontexts = { home, audioSearch };
    subcontexts.homeSubcontext = home;
    access.subcontexts = subcontexts;
}

} // namespace quorin
