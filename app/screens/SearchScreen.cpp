#include "app/screens/SearchScreen.h"

#include "app/screens/MediaCardTemplate.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/SearchIcons.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/search/SearchAccess.h"
#include "app/search/SearchCleaner.h"
#include "app/search/TextSearch.h"
#include "app/search/SearchingMessages.h"
#include "app/ui/widgets/AnimatorEvent.h"
#include "app/ui/widgets/PulseAnimation.h"
#include "app/ui/widgets/SkeletHelper.h"

#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

#include <string>

#include <functional>
#include <vector>

namespace quorin {
namespace {

using namespace layout;

// Labels, by text ID.
constexpr int mostSeenText = 5;
constexpr int cancelText = 10;
constexpr int hintText = 20;
constexpr int placeholderText = 27;
constexpr int nothingFoundText = 28;
constexpr int psstText = 29;
constexpr int resultsText = 30;
constexpr int endText = 200;

// What the listening line says, and from which second of the search: the
// first at once, then every few seconds up to the end of listening (21 s).
const std::vector<SearchingMessages::Message> searchingMessages {
    { 21, 0 }, { 22, 4 }, { 23, 9 }, { 24, 15 }, { 25, 21 }
};

constexpr float listenButtonSize = theme::Units(22);
constexpr float listenIconSize = theme::Units(9);
constexpr int logoRings = 3;
// The candidates' row: a card with its captions.
constexpr float candidatesHeight = theme::posterHeight + mediaCardCaptionsHeight;
// Three cards a row in the results, inside the margins.
constexpr int gridColumns = 3;
constexpr float gridPosterWidth = theme::Units(14);
constexpr engine::Vec2 gridCell { gridPosterWidth, gridPosterWidth * posterAspect + mediaCardCaptionsHeight };
constexpr engine::Vec2 gridSpacing {
    (theme::canvasWidth - 2 * theme::safeMargin - gridColumns * gridPosterWidth) / (gridColumns - 1),
    theme::Units(2)
};
// The top of a view and its bottom above the bar.
constexpr engine::Padding viewPadding { theme::safeMargin, theme::safeMargin, theme::Units(3),
    theme::bottomBarHeight + theme::Units(3) };

// The node takes the tap and does `action`; `shape` is what it draws.
std::function<void(engine::Node&)> Tappable(std::function<void()> action, engine::Color colour = theme::invisible,
    engine::Image::Shape shape = engine::Image::Shape::Rectangle)
{
    return [action = std::move(action), colour, shape](engine::Node& node) {
        auto& graphic = node.AddComponent<engine::Image>();
        graphic.color = colour;
        graphic.shape = shape;
        node.AddComponent<engine::Button>().onClick.AddDesignListener(action);
    };
}

std::function<void(engine::Node&)> Disc(engine::Color colour)
{
    return [colour](engine::Node& node) {
        auto& disc = node.AddComponent<engine::Image>();
        disc.color = colour;
        disc.shape = engine::Image::Shape::Ellipse;
        disc.raycastTarget = false;
    };
}

std::function<void(engine::Node&)> Grid(engine::Vec2 cell)
{
    return [cell](engine::Node& node) {
        auto& grid = node.AddComponent<engine::GridLayout>();
        grid.cellSize = cell;
        grid.spacing = gridSpacing;
        grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
        grid.constraintCount = gridColumns;
    };
}

void Pulse(engine::Node& block)
{
    auto& image = block.AddComponent<engine::Image>();
    image.raycastTarget = false;
    auto& pulse = block.AddComponent<SkeletHelper>();
    pulse.image = image;
    pulse.first = theme::skeletonLow;
    pulse.second = theme::skeletonHigh;
    pulse.duration = 1;
}

// A card in the shape of the ones that will arrive.
Element SkeletonCard()
{
    // clang-format off
    return Column().name("skeleton_card").size(gridCell.x, gridCell.y).spacing(theme::Units(1))(
        Free().size(gridCell.x, gridPosterWidth * posterAspect).with(Pulse),
        Free().size(gridCell.x - theme::Units(3), theme::Units(1.5f)).with(Pulse),
        Free().size(theme::Units(5), theme::Units(1.5f)).with(Pulse));
    // clang-format on
}

// The rings that grow out of the listening logo, behind it.
Element LogoRings(SearchAccess& access, AnimatorEvent& stopper)
{
    Element rings = Stack().name("rings").size(listenButtonSize, listenButtonSize);
    for (int i = 0; i < logoRings; ++i)
        rings.add(Free().name("ring").fill().with(Disc(theme::accent)));
    return rings.with([&access, &stopper](engine::Node& node) {
        auto& pulse = node.AddComponent<PulseAnimation>();
        for (engine::Node* ring : node.children()) {
            pulse.rings.push_back(*ring->GetComponent<engine::Image>());
            stopper.animatedCircles.push_back(*ring);
        }
        pulse.SetEnabled(false);
        access.logoAnimator = pulse;
        stopper.anim = pulse;
    });
}

// The field's focus opens the text search and its suggestions; what it
// holds decides the heading and whether it can be cleared.
void WireTextSearch(engine::Node& root, SearchAccess& access, TextSearch& textSearch,
    const engine::Handle<engine::Node>& clearButton)
{
    engine::InputField& field = access.searchInputField.get();
    textSearch.inputFiled = field;
    auto& cleaner = root.AddComponent<SearchCleaner>();
    cleaner.inputField = field;
    cleaner.textResultsParent = *root.Find("textSearch/results_area");
    access.textSearch = textSearch;
    access.searchCleaner = cleaner;

    const engine::Handle<SearchAccess> screen(access);
    const engine::Handle<TextSearch> search(textSearch);
    field.onSelect.AddDesignListener([screen, search] {
        screen->OnFocusTextSearchField();
        search->OnInputfieldFocus();
    });
    const engine::Handle<SearchCleaner> clean(cleaner);
    clearButton->GetComponent<engine::Button>()->onClick.AddDesignListener([clean] { clean->Clean(); });
    const engine::Handle<engine::Node> suggestionsTitle(*root.Find("textSearch/suggestions_title"));
    const engine::Handle<engine::Node> resultsTitle(*root.Find("textSearch/results_title"));
    field.onValueChanged.AddDesignListener([clearButton, suggestionsTitle, resultsTitle](const std::string& text) {
        clearButton->SetActive(!text.empty());
        suggestionsTitle->SetActive(text.empty());
        resultsTitle->SetActive(!text.empty());
    });
}

} // namespace

void BuildSearchScreen(engine::Node& root)
{
    quorin::StretchToParent(root);
    engine::Node& background = root.AddChild("background");
    quorin::StretchToParent(background);
    background.AddComponent<engine::Image>().color = theme::background;

    auto& access = root.AddComponent<SearchAccess>();
    auto& controller = root.AddComponent<AudioSearchController>();
    auto& views = root.AddComponent<SearchSubcontexts>();
    auto& stopper = root.AddComponent<AnimatorEvent>();
    access.audioSearchController = controller;
    access.subcontexts = views;
    access.animatorEvent = stopper;
    const engine::Handle<SearchAccess> screen(access);
    TextSearch* textSearch = nullptr;
    engine::Handle<engine::Node> clearButton;
    controller.OnAbortAudioSearch.AddDesignListener(
        [stop = engine::Handle<AnimatorEvent>(stopper)] { stop->DisableAnimator(); });

    // clang-format off
    Build(root,
        Column().name("home").padding(viewPadding).align(Align::Top).fill()(
            Row().name("search_field").fillWidth().height(theme::inputHeight).padding(theme::inputInset, 0)
                    .spacing(theme::Units(1)).align(Align::Left).background(theme::raisedSurface)
                    .with(Tappable([screen] { screen->OnFocusTextSearchField(); }))(
                Icon(icons::Search).color(theme::textSecondary),
                Text(placeholderText, theme::text::bodySecondary)),
            Spacer(),
            Stack().name("listen_button").size(listenButtonSize, listenButtonSize).align(Align::Center)
                    .with(Tappable([screen] { screen->StartAudioSearch(); }, theme::accent,
                        engine::Image::Shape::Ellipse))(
                Icon(icons::Microphone, listenIconSize).color(theme::background)),
            Spacer(theme::Units(3)),
            Text(hintText, theme::text::bodySecondary).name("hint").align(Align::Top).fillWidth(),
            Spacer()).bind(access.searchHomeSubcontext));

    // The logo takes the listening button's place: the view's column keeps
    // the home view's measures, and the candidates rise from the bottom.
    Build(root,
        Stack().name("audioSearch").fill().background(theme::background).hidden()(
            Column().name("listening").padding(viewPadding).align(Align::Top).fill()(
                Row().fillWidth().height(theme::inputHeight)(
                    Spacer(),
                    IconButton(icons::Close).name("close_button").onClick([screen] { screen->CloseSubContext(); })),
                Spacer(),
                Stack().name("logo").size(listenButtonSize, listenButtonSize).align(Align::Center)(
                    LogoRings(access, stopper),
                    Free().name("circle").fill().with(Disc(theme::accent)),
                    Icon(icons::Microphone, listenIconSize).color(theme::background)),
                Spacer(theme::Units(3)),
                Text("", theme::text::heading).name("message").align(Align::Top).fillWidth(),
                Text(endText, theme::text::heading).name("end_message").align(Align::Top).fillWidth().hidden(),
                Spacer(theme::Units(1)),
                Text(psstText, theme::text::captionSecondary).name("psst").align(Align::Top).fillWidth(),
                Spacer()),
            ScrollRow().name("candidates").fillWidth().height(candidatesHeight).alignSelf(Align::Bottom)
                    .padding(theme::safeMargin, 0).spacing(theme::listItemSpacing)
                    .offset({ 0, theme::Units(3) })
                    .with([&access](engine::Node& row) { access.audioResultsContainer = *row.Find("content"); }))
            .bind(access.audioSearchResults)
            .with([&controller](engine::Node& view) {
                auto& messages = view.AddComponent<SearchingMessages>();
                messages.messages = searchingMessages;
                messages.text = *view.Find("listening/message")->GetComponent<engine::Text>();
                messages.psstMessage = *view.Find("listening/psst");
                messages.endMessage = *view.Find("listening/end_message");
                controller.searchingMessages = messages;
            }));

    Build(root,
        Column().name("textSearch").padding(viewPadding).spacing(theme::Units(2)).fill()
                .background(theme::background).hidden()(
            Row().fillWidth().spacing(theme::Units(1))(
                Stack().name("field").grow().height(theme::inputHeight)(
                    Input(placeholderText).name("search_field").fill().bind(access.searchInputField),
                    IconButton(icons::Close).name("clear_button").alignSelf(Align::Right).hidden()
                        .bind(clearButton)),
                TextButton(cancelText).name("close_button").onClick([screen] { screen->CloseSubContext(); })),
            Text(mostSeenText, theme::text::heading).name("suggestions_title"),
            Text(resultsText, theme::text::heading).name("results_title").hidden(),
            Stack().name("results_area").grow().fillWidth()(
                ScrollList().name("results_scroll").fill()(
                    Free().name("results").fillWidth().with(Grid(gridCell))),
                Free().name("skeleton").fill().hidden().with(Grid(gridCell))(
                    SkeletonCard(), SkeletonCard(), SkeletonCard(), SkeletonCard(), SkeletonCard(), SkeletonCard()),
                Column().name("no_results").fill().align(Align::Center).spacing(theme::Units(2)).hidden()(
                    Icon(icons::NothingFound, theme::Units(6)).color(theme::textSecondary),
                    Text(nothingFoundText, theme::text::bodySecondary).align(Align::Top).fillWidth())),
            Free().name("temporary").size(0, 0).hidden())
            .bind(access.textSearchResults)
            .with([&textSearch](engine::Node& view) {
                textSearch = &view.AddComponent<TextSearch>();
                textSearch->resultsContainer = *view.Find("results_area/results_scroll/content/results");
                textSearch->searchResultsScroll = *view.Find("results_area/results_scroll");
                textSearch->searchSkeleton = *view.Find("results_area/skeleton");
                textSearch->noResultsObject = *view.Find("results_area/no_results");
                textSearch->temporaryContainer = *view.Find("temporary");
                textSearch->cardTemplate = MediaCardTemplate(gridPosterWidth);
            }));
    // clang-format on

    views.subcontexts = { access.searchHomeSubcontext, access.audioSearchResults, access.textSearchResults };
    views.homeSubcontext = access.searchHomeSubcontext;
    WireTextSearch(root, access, *textSearch, clearButton);
}

} // namespace quorin
