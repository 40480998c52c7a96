/*
 * Builds the page shown when there are no products: a veiled picture across the top, with a
 * message and a button over the page. NoProductsPageAccess receives the message text and a
 * function that sets the picture's address, and its Continue runs on the button's click.
 */
#include "app/screens/NoProductsPageScreen.h"

#include "app/browse/NoProductsPageAccess.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/screens/layout/RemotePicture.h"

#include "engine/ui/Image.h"

namespace quorin {
namespace {

using namespace layout;

// Labels, by text ID.
constexpr int searchAgainText = 510;

constexpr float backdropHeight = theme::Units(36);
// The backdrop fades into the page under the message.
constexpr engine::Color veil { theme::background.r, theme::background.g, theme::background.b, 0.55f };
// The bottom value includes the bottom bar's height, which keeps the button above the bar.
constexpr engine::Padding pagePadding { theme::safeMargin, theme::safeMargin, theme::Units(4),
    theme::bottomBarHeight + theme::Units(4) };

} // namespace

void BuildNoProductsPageScreen(engine::Node& root)
{
    StretchToParent(root);
    engine::Node& background = root.AddChild("background");
    StretchToParent(background);
    background.AddComponent<engine::Image>().color = theme::background;

    auto& access = root.AddComponent<NoProductsPageAccess>();
    const engine::Handle<NoProductsPageAccess> page(access);

    // clang-format off
    Build(root,
        Stack().name("backdrop").fillWidth().height(backdropHeight).alignSelf(Align::Top)(
            Picture().name("picture").fill().with([&access](engine::Node& node) {
                // The component gets a plain function instead of the picture itself. The function
                // may be called after the picture has been destroyed, so it holds a handle and
                // drops the address if the picture is no longer alive.
                const engine::Handle<RemotePicture> picture(*node.GetComponent<RemotePicture>());
                access.backgroundImage = [picture](std::string url) {
                    if (RemotePicture* view = picture.getIfAlive())
                        view->SetUrl(std::move(url));
                };
            }),
            Free().name("veil").fill().background(veil)));
    // Built after the backdrop so that the words lie over it. The single spacer at the top takes
    // the spare height and pushes the message and button to the bottom.
    Build(root,
        Column().name("page").fill().padding(pagePadding).spacing(theme::Units(3))(
            Spacer(),
            Text("", theme::text::heading).name("message").fillWidth().align(Align::Top).bind(access.message),
            PrimaryButton(searchAgainText).name("continue_button").onClick([page] { page->Continue(); })));
    // clang-format on
}

} // namespace quorin
