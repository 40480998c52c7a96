/*
 * Builds the tutorial as a stack of four overlapping pages and a footer, then wires the pager, the
 * footer's controls and the swipe handler on the root. The pager and controls are added before the
 * tree so that the button's callback and the enter handle can refer to the controls. The rest of
 * the wiring follows the build because it finds nodes by name. The pager gets two lists of pages,
 * which share the first two and differ in the last.
 */
#include "app/screens/TutorialScreen.h"

#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/TutorialControls.h"
#include "app/screens/TutorialPictures.h"
#include "app/screens/layout/Layout.h"
#include "app/ui/widgets/CanvasGroupToggle.h"
#include "app/ui/widgets/OpenContextHelper.h"
#include "app/ui/widgets/TutorialAccess.h"

#include "engine/ui/CanvasGroup.h"

#include <array>
#include <string>

namespace quorin {
namespace {

using namespace layout;

// Texts of the pages and the footer.
constexpr int listensTitle = 300;
constexpr int listensSentence = 105;
constexpr int tapTitle = 301;
constexpr int tapSentence = 106;
constexpr int keepTitle = 302;
constexpr int keepSentence = 107;
constexpr int welcomeBackTitle = 303;
constexpr int welcomeBackSentence = 304;
constexpr int nextText = 109;
constexpr int startText = 108;

constexpr float pictureSize = 25 * theme::grid;
// Must not exceed the dots built in the footer row, since each index is looked up there by name,
// as dot0, dot1 and dot2.
constexpr int pageDots = 3;
constexpr float dotSize = theme::grid;
constexpr float nextButtonWidth = 16 * theme::grid;
// Also the height of the spacer that ends each page, so the picture and texts are centred in the
// room above the footer.
constexpr float footerHeight = 10 * theme::grid;

void AddPageFader(engine::Node& page, bool shown)
{
    auto& fader = page.AddComponent<engine::CanvasGroup>();
    page.AddComponent<CanvasGroupToggle>().canvasGroup = fader;
    // The first page shows before the pager has turned any.
    fader.alpha = shown ? 1.0f : 0.0f;
    // A page at zero alpha still lies in the same stack as the others, so it must also stop taking
    // the pointer.
    fader.blocksRaycasts = fader.interactable = shown;
}

// A full-screen page: the picture, its title and one sentence, above the
// footer. Pages lie on top of each other; the pager fades all but one out.
Element Page(const std::string& name, IconDrawing picture, int title, int sentence, bool shown)
{
    // clang-format off
    return Column().name(name).fill().align(Align::Center).padding(theme::Units(4), 0).spacing(theme::Units(2))
            .with([shown](engine::Node& page) { AddPageFader(page, shown); })(
        Icon(std::move(picture), pictureSize).name("picture").color(theme::accent),
        Spacer(theme::Units(2)),
        Text(title, theme::text::title).name("title").align(Align::Top).fillWidth(),
        Text(sentence, theme::text::bodySecondary).name("sentence").align(Align::Top).fillWidth(),
        Spacer(footerHeight));
    // clang-format on
}

Element Dot(int index)
{
    return Free().name("dot" + std::to_string(index)).size(dotSize, dotSize).with([](engine::Node& dot) {
        auto& image = dot.AddComponent<engine::Image>();
        image.shape = engine::Image::Shape::Ellipse;
        image.color = theme::textDisabled;
        image.raycastTarget = false;
    });
}

} // namespace

void BuildTutorialScreen(engine::Node& root)
{
    StretchToParent(root);
    Build(root, Free().name("background").background(theme::background));
    auto& pager = root.AddComponent<TutorialAccess>();
    auto& controls = root.AddComponent<TutorialControls>();
    // Captured by value in the button's click callback, which outlives this function and its
    // locals.
    const engine::Handle<TutorialControls> footer(controls);

    // clang-format off
    Build(root, Stack().name("tutorial").fill()(
        Stack().name("pages").fill()(
            Page("listens", tutorial::ListensToTheScreen, listensTitle, listensSentence, true),
            Page("tap", tutorial::TapToListen, tapTitle, tapSentence, false),
            Page("keep", tutorial::KeepWhatYouLike, keepTitle, keepSentence, false),
            Page("welcome_back", tutorial::WelcomeBack, welcomeBackTitle, welcomeBackSentence, false)),
        Row().name("footer").fillWidth().height(footerHeight).alignSelf(Align::Bottom).align(Align::Left)
                .padding(theme::safeMargin, theme::Units(2))(
            Row().name("dots").spacing(theme::grid)(Dot(0), Dot(1), Dot(2)),
            Spacer(),
            PrimaryButton(nextText).name("tutorial_next").width(nextButtonWidth)
                .onClick([footer] { footer->Next(); }),
            Free().name("enter").size(0, 0).with([](engine::Node& enter) {
                // The node has no area of its own to tap: TutorialControls::Next sends it the
                // click on the last page.
                enter.AddComponent<OpenContextHelper>().contextName = "Descubre";
            }).bind(controls.enter))));
    // clang-format on

    engine::Node& pages = *root.Find("tutorial/pages");
    // The names must match those given to Page, whose setup put the CanvasGroupToggle on each
    // page's node.
    const auto page = [&](const char* name) {
        return engine::Handle<CanvasGroupToggle>(pages.Find(name)->GetComponent<CanvasGroupToggle>());
    };
    // Either set has three pages, so pageDots covers both and the last page is index 2.
    pager.subContextsNewAccount = { page("listens"), page("tap"), page("keep") };
    pager.subContextsHasAccount = { page("listens"), page("tap"), page("welcome_back") };
    pager.newAccountPanels = { *pages.Find("keep") };
    pager.hasAccountPanels = { *pages.Find("welcome_back") };

    // Swipes anywhere on the screen turn the page, from the button too.
    root.AddComponent<TutorialSwipe>().pager = pager;

    engine::Node& footerNode = *root.Find("tutorial/footer");
    controls.pager = pager;
    for (int i = 0; i < pageDots; ++i)
        controls.dots.push_back(
            *footerNode.Find("dots/dot" + std::to_string(i))->GetComponent<engine::Image>());
    // PrimaryButton puts its text in a child called label, which has a TextComponent because the
    // button was given a text ID and not a literal.
    controls.nextLabel = *footerNode.Find("tutorial_next/label")->GetComponent<TextComponent>();
    controls.nextText = nextText;
    controls.enterText = startText;
}

} // namespace quorin
